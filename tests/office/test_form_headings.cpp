// The headings of the forms printed blank (the cash orders and the power of attorney) read
// whole on paper: no heading is cut by its cell, and a long word breaks only after a hyphen.
#include "office_fixture.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace vendaro::test {
namespace {

using namespace office;

TEST(FormHeadings, ReadWholeOnPaper)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const struct {
        const char* file;
        QStringList headings;
    } forms[] = {
        {"prixodorder.xls",
         {"Дебет", "Кредит: код структурного подразделения", "Корреспондирующий счет, субсчет",
          "Код аналитического учета", "Сумма, руб. коп.", "Код целевого назначения"}},
        {"rasxodorder.xls",
         {"Дебет: код структурного подразделения", "Корреспондирующий счет, субсчет",
          "Код аналитического учета", "Кредит", "Сумма, руб. коп.", "Код целевого назначения"}},
        {"doveren.xls",
         {"Номер по порядку", "Материальные ценности", "Единица измерения", "Количество (прописью)"}},
    };
    ExcelApp app;
    for (const auto& form : forms) {
        SCOPED_TRACE(form.file);
        const QString pdf = dir.filePath(QString::fromLatin1(form.file) + QStringLiteral(".pdf"));
        XlWorkbook wb = app.Workbooks().Open(QStringLiteral(VENDARO_SOURCE_DIR "/baza/print/") +
                                             QString::fromLatin1(form.file));
        XlWorksheet ws = wb.Worksheets(1);
        ASSERT_EQ(ws.ExportPdf(pdf), Status::Ok);
        // The heading row is as high as the office itself makes it for its wrapped texts.
        const Table cells = ws.Range(QStringLiteral("A1:H60")).Values();
        int row = 0;
        for (int r = 0; r < cells.size() && !row; ++r)
            for (const QVariant& v : cells[r])
                if (v.toString() == form.headings.first())
                    row = r + 1;
        ASSERT_GT(row, 0);
        const double given = ws.Rows(row).RowHeight();
        ASSERT_EQ(ws.Rows(row).AutoFit(), Status::Ok);
        EXPECT_GE(given + 0.5, ws.Rows(row).RowHeight()) << "heading row " << row;
        wb.Close(false);
        KeepPdfPicture(pdf, QStringLiteral("form_") + QString::fromLatin1(form.file).chopped(4), 110);
        // The words as the page sets them, line by line.
        const QString text = PdfText(pdf);
        QStringList words;
        for (const QString& w : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
            words << w;
        for (const QString& heading : form.headings)
            for (const QString& word : heading.split(QLatin1Char(' '))) {
                // Whole, or its two halves with a hyphen at the break.
                bool found = words.contains(word);
                for (qsizetype i = 0; !found && i + 1 < words.size(); ++i)
                    found = words[i].endsWith(QLatin1Char('-')) && words[i].chopped(1) + words[i + 1] == word;
                EXPECT_TRUE(found) << "\"" << word.toStdString() << "\" of \"" << heading.toStdString()
                                   << "\" in:\n" << text.toStdString();
            }
    }
}

} // namespace
} // namespace vendaro::test
