# Text trees: every user-visible text of a library, English and Japanese side by side in
# one data file, turned at build time into a typed C++ tree.
#
# Call (in the library's CMakeLists.txt, after the target exists; an interface target is
# fine):
#
#   ko_text_tree(<target> <data file> <namespace> <class name> [LOCALE_TYPE <enum name>])
#
#   ko_text_tree(app i18n/Translations.txt app Translations LOCALE_TYPE AppLocale)
#
# generates <build dir>/text_tree/<namespace>/<class name>.h and .cpp (for a static or
# interface library into a static library <target>_text_tree linked PUBLIC to it; for a
# shared library or program into the target itself) and puts <build dir>/text_tree on the
# target's PUBLIC include path, so the tree is included as "<namespace>/<class name>.h" (e.g.
# #include "app/Translations.h") and trees of different libraries never clash.
# LOCALE_TYPE names the generated language enumeration (default: <class name>Locale).
# The tree is regenerated when the data file changes. Any fault of the data file, above
# all a missing translation, fails the build with "<file>:<line>: error: ...".
#
# Data file format (UTF-8; '#' starts a comment outside quotes):
#
#   languages en ja                      # once, before every entry; the first is the base
#
#   text area.areaPreview.title          # a fixed text
#     en "Preview"
#     ja "プレビュー"
#
#   list message.writeToSensor.error     # lines; the languages may differ in count
#     en "Failed to write the settings due to a communication error."
#     ja "通信異常のため、設定の書き込みに失敗しました。" "通信を切断します。"
#     ja "..."                           # a list's language may go on over several lines
#
#   param message.project.read.notMatchToConnectingSensor (connected, file)
#     en "The opened project is for a different sensor.\nThe connected sensor: " {connected} "\nThe file sensor: " {file}
#     ja "このプロジェクトファイルは " {file} " で作成されています。..." {connected} "..."
#
# - Key paths are identifiers joined by '.'; a path is either a text or a group, not both.
# - Every entry needs a line for every declared language (else the build fails); a text
#   or param line may hold several quoted pieces, which are joined as they stand.
# - Inside quotes: \n (line break), \t, \" and \\; every other character is kept exactly,
#   leading and trailing blanks included.
# - A param entry declares its parameters in order; every language must use each one
#   ({name}), in any order.
#
# Generated API (all in <namespace>; shown for class Translations, locale type AppLocale):
#
#   enum class AppLocale { en, ja };             // data file order; first = base
#   const Translations& t = Translations::current();
#   QString s = t.area().areaPreview().title();  // a text
#   QStringList l = t.message().writeToSensor().error();    // a new list on every call
#   QString p = t.dialog().areaRotation().contents().messages().confirm(angle);  // param
#   const TranslationsAreaAreaPreview& node = t.area().areaPreview();  // a group node
#
#   - A group at path a.bC is class <class name>ABC (class name + segments with the first
#     letter upper-cased); groups are built with the tree and live for the whole program,
#     so reading a group twice yields the same object and a node can be kept.
#   - A segment that is a C++ keyword or a name the tree uses itself (locale, root, lookup,
#     current, ...) gets a trailing underscore: operation.delete -> operation().delete_().
#   - Every node: locale() and root().
#   - Root statics: forLocale(l) (the tree of one language), current(), currentLocale(),
#     setCurrentLocale(l), localeFor(QLocale), baseLocale(), supportedLocales(),
#     localeCode(l) ("en"), keyPaths(); and lookup(path) -> optional lines of the text
#     at a key path (parameters shown as "{name}"), for tests and diagnostics.
#
# How the language is chosen: the current language is fixed once, at the first call of
# current()/currentLocale(): the language whose code equals QLocale::system()'s language
# code (so any Japanese locale - ja_JP, ja_US, ... - gives ja), otherwise the base
# language. setCurrentLocale(l) fixes it explicitly; the application's start-up calls it
# for every library's tree, and tests call it to force a language (or use forLocale(l)
# to read a given language without touching the current one).

function(ko_text_tree target data_file namespace class_name)
  cmake_parse_arguments(ARG "" "LOCALE_TYPE" "" ${ARGN})
  if(NOT ARG_LOCALE_TYPE)
    set(ARG_LOCALE_TYPE "${class_name}Locale")
  endif()
  if(NOT TARGET ko_text_tree_generator)
    message(FATAL_ERROR "ko_text_tree: the generator (tools/text_tree_generator) must be added before ${target}")
  endif()
  get_filename_component(_data "${data_file}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  set(_root "${CMAKE_CURRENT_BINARY_DIR}/text_tree")
  set(_dir "${_root}/${namespace}")
  set(_header "${_dir}/${class_name}.h")
  set(_source "${_dir}/${class_name}.cpp")
  file(MAKE_DIRECTORY "${_dir}")
  add_custom_command(
    OUTPUT "${_header}" "${_source}"
    COMMAND ko_text_tree_generator "${_data}" "${_header}" "${_source}"
            "${namespace}" "${class_name}" "${ARG_LOCALE_TYPE}" "${namespace}/${class_name}.h"
    DEPENDS ko_text_tree_generator "${_data}"
    COMMENT "Generating text tree ${namespace}::${class_name} from ${data_file}"
    VERBATIM)
  get_target_property(_type ${target} TYPE)
  if(_type STREQUAL "STATIC_LIBRARY" OR _type STREQUAL "INTERFACE_LIBRARY")
    # A small static library of its own, so that the tree also serves a library that is
    # still an interface target.
    set(_lib "${target}_text_tree")
    add_library(${_lib} STATIC "${_header}" "${_source}")
    target_include_directories(${_lib} PUBLIC "${_root}")
    target_link_libraries(${_lib} PUBLIC Qt6::Core)
    set_target_properties(${_lib} PROPERTIES AUTOMOC OFF)
    if(_type STREQUAL "INTERFACE_LIBRARY")
      target_link_libraries(${target} INTERFACE ${_lib})
    else()
      target_link_libraries(${target} PUBLIC ${_lib})
    endif()
  else()
    # A shared library or program holds its tree itself (one copy of the language state).
    target_sources(${target} PRIVATE "${_header}" "${_source}")
    target_include_directories(${target} PUBLIC "${_root}")
    set_source_files_properties("${_header}" "${_source}" PROPERTIES SKIP_AUTOMOC ON)
  endif()
endfunction()
