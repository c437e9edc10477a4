// text_tree_generator: turns a text data file into a typed C++ text tree.
//   text_tree_generator <data file> <header out> <source out> <namespace> <class> <locale type> <header include>
// Prints every fault of the data file as "<file>:<line>: error: ..." and exits with 1.
#include <fstream>
#include <iostream>
#include <sstream>

#include "TextTreeGenerator.h"

namespace {

bool writeFile(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 8) {
        std::cerr << "usage: text_tree_generator <data file> <header out> <source out> <namespace> <class>"
                     " <locale type> <header include>\n";
        return 2;
    }
    const std::string dataPath = argv[1];
    std::ifstream in(dataPath, std::ios::binary);
    if (!in) {
        std::cerr << dataPath << ": error: cannot read the text data file\n";
        return 1;
    }
    std::ostringstream content;
    content << in.rdbuf();
    auto parsed = texttree::parseTextData(content.str(), dataPath);
    for (const auto& e : parsed.errors) std::cerr << e << "\n";
    if (!parsed.data) return 1;

    texttree::GeneratorOptions options{argv[4], argv[5], argv[6], argv[7], dataPath};
    std::vector<std::string> errors;
    auto files = texttree::generateTextTree(*parsed.data, options, errors);
    for (const auto& e : errors) std::cerr << e << "\n";
    if (!files) return 1;
    if (!writeFile(argv[2], files->header) || !writeFile(argv[3], files->source)) {
        std::cerr << "error: cannot write the generated text tree\n";
        return 1;
    }
    return 0;
}
