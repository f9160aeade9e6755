// The sheets as PDF pages: their texts stay text in every script, the paper is the one asked,
// and no block is cut by a page break.
#include <gtest/gtest.h>

#include <QPainter>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "printing/page_flow.h"
#include "printing/sheet_painter.h"
#include "tests/support/temporary_folder.h"

namespace ardevo {
namespace {

using testing::TemporaryFolder;

// Runs a poppler tool on `pdf` and gives what it printed.
std::string Poppler(const std::string& tool, const QByteArray& pdf, const TemporaryFolder& dir) {
    const auto file = dir / "sheet.pdf";
    const auto out = dir / "out.txt";
    std::ofstream(file, std::ios::binary).write(pdf.constData(), pdf.size());
    const std::string command = tool + " '" + file.string() + "' " +
                                (tool.starts_with("pdftotext") ? "'" + out.string() + "'" : "") +
                                " >'" + (dir / "info.txt").string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream in(tool.starts_with("pdftotext") ? out : dir / "info.txt");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Words in Greek and Russian, and a long answer that must wrap in its cell.
SheetSource Alphabets() {
    return {"Λεξιλόγιο — Словарь",
            {"Français", "Ελληνικά", "Русский"},
            {{1, {"bonjour", "καλημέρα", "здравствуйте"}},
             {1, {"merci", "ευχαριστώ", "спасибо"}},
             {2,
              {"longue", "μια πολύ μεγάλη απάντηση που δεν χωράει σε μία γραμμή του πίνακα",
               "Достопримечательностьвеличайшаясредивсехдругихдостопримечательностей"}}}};
}

TEST(SheetPainterTest, EverySheetPrintsTheLettersOfItsScripts) {
    TemporaryFolder dir;
    for (const auto kind : {SheetKind::List, SheetKind::Key, SheetKind::Cards}) {
        const auto made = MakeSheet(Alphabets(), {kind, {}, {}, 1});
        ASSERT_TRUE(made.sheet);
        const auto text = Poppler("pdftotext", SheetPdf(*made.sheet, Paper::A4), dir);
        for (const char* word : {"Λεξιλόγιο", "Словарь", "καλημέρα", "здравствуйте", "ευχαριστώ",
                                 "спасибо", "χωράει", "γραμμή"}) {
            EXPECT_NE(text.find(word), std::string::npos) << word << " in\n" << text;
        }
    }
    const auto exam = MakeSheet(Alphabets(), {SheetKind::Exam, {}, {}, 1});
    const auto text = Poppler("pdftotext", SheetPdf(*exam.sheet, Paper::A4), dir);
    for (const char* word : {"bonjour", "merci", "longue", "Nom", "Date", "Note"})
        EXPECT_NE(text.find(word), std::string::npos) << word << " in\n" << text;
    // The score box: out of one point an answer (pdftotext may drop the space after the slash).
    EXPECT_NE(text.find("/6") == std::string::npos ? text.find("/ 6") : 0, std::string::npos)
        << text;
    EXPECT_EQ(text.find("καλημέρα"), std::string::npos) << "an exam shows no answer";
}

TEST(SheetPainterTest, ThePaperIsTheOneAsked) {
    TemporaryFolder dir;
    const auto made = MakeSheet(Alphabets(), {});
    const auto a4 = Poppler("pdfinfo", SheetPdf(*made.sheet, Paper::A4), dir);
    EXPECT_NE(a4.find("(A4)"), std::string::npos) << a4;
    const auto letter = Poppler("pdfinfo", SheetPdf(*made.sheet, Paper::Letter), dir);
    EXPECT_NE(letter.find("(letter)"), std::string::npos) << letter;
}

TEST(SheetPainterTest, CardsTakeAFrontAndABackPageForEachGridOfCards) {
    TemporaryFolder dir;
    SheetSource many{"Cartes", {"Mot", "Sens"}, {}};
    for (int i = 0; i < CardColumns * CardRows + 1; ++i)
        many.items.push_back({1, {"m" + std::to_string(i), "s" + std::to_string(i)}});
    const auto made = MakeSheet(many, {SheetKind::Cards, {}, {}, 1});
    const auto info = Poppler("pdfinfo", SheetPdf(*made.sheet, Paper::A4), dir);
    EXPECT_NE(info.find("Pages:           4"), std::string::npos) << info;
}

TEST(PageFlowTest, ABlockThatDoesNotFitStartsTheNextPageWhole) {
    PageFlow flow(100);
    std::vector<std::size_t> placed;  // the page of each block
    std::size_t page = 0;
    const auto block = [&](qreal height) {
        if (flow.Place(height, [](QPainter&, QPointF) {}))
            ++page;
        placed.push_back(page);
    };
    block(60);
    block(40);  // fills the page exactly
    block(1);
    block(70);
    block(30);
    block(250);  // taller than a page: alone on one, never lost
    block(10);
    EXPECT_EQ(flow.PageCount(), 5u);
    EXPECT_EQ(placed, (std::vector<std::size_t>{0, 0, 1, 1, 2, 3, 4}));
}

}  // namespace
}  // namespace ardevo
