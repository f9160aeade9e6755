/*
 * Makes the sheet, renders it to PDF bytes in memory and only then hands them to WriteOutputFiles,
 * so a quiz that gives no sheet or an empty rendering returns its message before the target is
 * touched.
 */
#include "tools/pdf_sheet.h"

#include <QGuiApplication>
#include <cstdlib>

#include "authoring/output_files.h"
#include "printing/sheet_painter.h"
#include "tools/quiz_sheet_source.h"

namespace ardevo {

std::optional<std::string> WritePdfSheet(const LoadedQuiz& quiz, const SheetRequest& request,
                                         const std::filesystem::path& pdf) {
    const auto made = MakeSheet(SheetSourceFromQuiz(quiz), request);
    if (!made.sheet)
        return quiz.quizPath.string() + ": " + made.error;
    // A tool prints without a screen; a platform the user names is kept.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // QGuiApplication keeps a reference to argc and uses argv for its whole life, so both are
    // declared before it and outlive it.
    int argc = 1;
    char name[] = "ardevo-dump";
    char* argv[] = {name, nullptr};
    QGuiApplication application(argc, argv);
    const QByteArray bytes = SheetPdf(*made.sheet, PaperFromEnvironment());
    if (bytes.isEmpty())
        return std::string("the PDF document could not be made");
    return WriteOutputFiles(
        {{pdf, Bytes(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                     reinterpret_cast<const std::uint8_t*>(bytes.constData()) + bytes.size())}});
}

}  // namespace ardevo
