#pragma once
// Shared helpers of the spreadsheet tests.
#include "platform/office/excel.h"

#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPdfDocument>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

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

// A stand-in for the spooler's "lp" first on PATH that keeps the file it is handed in
// `kept`: cups-pdf distils its jobs again and drops their text, so the PDF is taken as the
// print path gives it to the spooler.
class KeptPrints {
public:
    explicit KeptPrints(const QString& folder) : bin_(folder + "/bin"), kept_(folder + "/kept")
    {
        QDir().mkpath(bin_);
        QDir().mkpath(kept_);
        WriteFile(bin_ + "/lp", QStringLiteral("#!/bin/sh\nfor a; do f=$a; done\n"
                                               "cp \"$f\" \"%1/job$(ls \"%1\" | wc -l).pdf\"\n")
                                    .arg(kept_)
                                    .toUtf8());
        QFile::setPermissions(bin_ + "/lp", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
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

inline int Pages(const QString& pdf)
{
    QPdfDocument doc;
    return doc.load(pdf) == QPdfDocument::Error::None ? doc.pageCount() : -1;
}

} // namespace vendaro::test
