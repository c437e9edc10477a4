/*
 * Runs the built generator as a process of its own and checks what a build sees of it: the exit
 * code, the messages on standard error and the written files. Each test passes its data text to
 * generate, which collects the outcome in a GeneratorRun.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

struct GeneratorRun {
    int exitCode = -1;
    QString errors;
    bool headerWritten = false;
    QString source;
};

// Runs the generator on a data file the way the build does.
GeneratorRun generate(const QByteArray& data) {
    // The directory and its files are removed when generate returns, so the results are copied
    // into the run before that.
    QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("texts.txt"));
    QFile file(input);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
    file.close();
    QProcess process;
    // The macro must expand to a string literal. The seven arguments match the argc of 8 that main
    // demands.
    process.start(QStringLiteral(KO_TEXT_TREE_GENERATOR),
                  {input, dir.filePath(QStringLiteral("Tr.h")), dir.filePath(QStringLiteral("Tr.cpp")),
                   QStringLiteral("lib"), QStringLiteral("Tr"), QStringLiteral("TrLocale"), QStringLiteral("lib/Tr.h")});
    EXPECT_TRUE(process.waitForFinished(30000));
    GeneratorRun run;
    run.exitCode = process.exitCode();
    run.errors = QString::fromUtf8(process.readAllStandardError());
    run.headerWritten = QFile::exists(dir.filePath(QStringLiteral("Tr.h")));
    QFile source(dir.filePath(QStringLiteral("Tr.cpp")));
    if (source.open(QIODevice::ReadOnly)) run.source = QString::fromUtf8(source.readAll());
    return run;
}

}  // namespace

TEST(TextTreeTool, AMissingTranslationFailsWithItsLineAndWritesNothing) {
    const GeneratorRun run = generate("languages en ja\n\ntext a.b\n  en \"x\"\n  ja \"y\"\n\ntext a.c\n  en \"only English\"\n");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.errors.contains(QStringLiteral("texts.txt:7: error: missing translation 'ja' of 'a.c'")))
        << run.errors.toStdString();
    EXPECT_FALSE(run.headerWritten);
}

TEST(TextTreeTool, AValidFileGivesTheTree) {
    const GeneratorRun run = generate("languages en ja\ntext a.b\n  en \" Mode\"\n  ja \"モード\"\n");
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_TRUE(run.headerWritten);
    EXPECT_TRUE(run.source.contains(QStringLiteral("QStringLiteral(u\" Mode\")")));
    // The doubled backslashes look for the escapes as spelled in the generated file, not for the
    // characters themselves.
    EXPECT_TRUE(run.source.contains(QStringLiteral("QStringLiteral(u\"\\u30E2\\u30FC\\u30C9\")")));
}
