#pragma once
// Shared helpers of the spreadsheet tests.
#include "platform/office/excel.h"

#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPdfDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>

#include <map>

namespace vendaro::test {

// A small picture file for AddPicture.
inline QString WritePicture(const QString& path)
{
    QImage img(64, 32, QImage::Format_RGB32);
    img.fill(QColor(30, 120, 200));
    img.save(path, "PNG");
    return path;
}

// A flat ODF workbook with a Basic module, for the macro tests.
QString WriteMacroWorkbook(const QString& path, const QString& basicSource);

// Opens a workbook with its macros allowed to run, as the macro tests need.
inline office::Status OpenWithMacros(office::ExcelApp& app, const QString& path)
{
    office::XlWorkbooks::OpenOptions opts;
    opts.macros = true;
    office::Status st = office::Status::Failed;
    app.Workbooks().Open(path, opts, &st);
    return st;
}

// Writes a workbook of `sheets` sheets, sheet k holding "Лист k" in A1 and `rows` rows below.
QString WriteSheets(const QString& path, int sheets, int rows);

// A program's standard output, or nothing when it does not finish within a minute.
inline QString Output(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The text of a PDF as pdftotext reads it; `options` go before the file (a page range, "-layout").
inline QString PdfText(const QString& pdf, const QStringList& options = {})
{
    return Output(QStringLiteral("pdftotext"),
                  options + QStringList{QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
}

// A text as it reads across line breaks: pdftotext also joins a word broken after a hyphen
// at the end of a line and drops that hyphen.
inline QString Joined(QString s) { return s.remove(QRegularExpression(QStringLiteral("[\\s-]+"))); }

// Keeps the first page of a PDF as a picture to look at, under the screenshots' name `name`.
inline void KeepPdfPicture(const QString& pdf, const QString& name, int dpi)
{
    Output(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi),
                                        QStringLiteral("-singlefile"), pdf, screenshotPath(name).chopped(4)});
}

// A stand-in for the spooler's "lp" first on PATH that keeps the file it is handed in
// `kept`: cups-pdf distils its jobs again and drops their text, so the PDF is taken as the
// print path gives it to the spooler.
class KeptPrints {
public:
    explicit KeptPrints(const QString& folder) : bin_(folder + "/bin"), kept_(folder + "/kept")
    {
        QDir().mkpath(bin_);
        QDir().mkpath(kept_);
        WriteScript(bin_ + "/lp", QStringLiteral("for a; do f=$a; done\n"
                                                 "cp \"$f\" \"%1/job$(ls \"%1\" | wc -l).pdf\"\n")
                                      .arg(kept_)
                                      .toUtf8());
        oldPath_ = qgetenv("PATH");
        qputenv("PATH", (bin_ + ":").toUtf8() + oldPath_);
    }
    ~KeptPrints() { qputenv("PATH", oldPath_); }

    QStringList files() const
    {
        QStringList out;
        for (const QString& f : QDir(kept_).entryList({"*.pdf"}, QDir::Files, QDir::Name))
            out << kept_ + "/" + f;
        return out;
    }

private:
    QString bin_, kept_;
    QByteArray oldPath_;
};

// A cell of an .xls sheet as python3-xlrd reads it with its formatting information: a reader
// independent of the office, so that a fault shared by the office layer's write and read
// shows.
struct XlrdCell {
    QString type;   // "empty", "text", "number", "date", "bool", "error" or "blank"
    QVariant value; // the text, or the number as a double
    QString format; // the cell's number format code as the file holds it
};
// The cells named ("F21", ...) of sheet `sheet` (from 1); a cell past the sheet's end reads
// as empty, and nothing at all comes back when the reader fails.
std::map<QString, XlrdCell> XlrdCells(const QString& path, int sheet, const QStringList& cells);

inline int Pages(const QString& pdf)
{
    QPdfDocument doc;
    return doc.load(pdf) == QPdfDocument::Error::None ? doc.pageCount() : -1;
}

} // namespace vendaro::test
