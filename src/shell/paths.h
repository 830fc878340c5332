/*
 * Supplies folder and file names as QString constants that callers join to the application folder.
 * Folder names end in a slash and file names do not, so a file name can be appended to a folder
 * directly. The constants are inline, so all sources that include them share one object per name.
 */
#pragma once
// Every file the program names, relative to the application folder, one spelling each.
#include <QString>

namespace vendaro::paths {

// The paths below spell this prefix out again instead of building on it, so moving the data folder
// means editing each literal that begins with baza/.
inline const QString kData = QStringLiteral("baza/");
inline const QString kTemp = QStringLiteral("baza/temp/");
inline const QString kPrint = QStringLiteral("baza/print/");
inline const QString kBackup = QStringLiteral("baza/backup/");
inline const QString kPictures = QStringLiteral("baza/ris/");
inline const QString kHtml = QStringLiteral("baza/html/");
inline const QString kImportScripts = QStringLiteral("baza/macros/import/");
inline const QString kModulesVba = QStringLiteral("baza/macros/Vba/");
inline const QString kModulesActiveX = QStringLiteral("baza/macros/ActiveX/");
inline const QString kModulesKelvo = QStringLiteral("baza/macros/Kelvo/");
inline const QString kKelvoHelp = QStringLiteral("baza/macros/Kelvo/system/help.doc");
// The report module's working copy, with the module's own extension appended.
inline const QString kReportCopy = QStringLiteral("baza/temp/macros");

inline const QString kPriceFile = QStringLiteral("baza/Data.vdb");
inline const QString kSkladFile = QStringLiteral("baza/Sklad.vdb");
inline const QString kKlientFile = QStringLiteral("baza/klient.vdb");
inline const QString kPrimFile = QStringLiteral("baza/prim.vdb");
inline const QString kBook = QStringLiteral("baza/book.xls");
// Has the same file name as kBook; only the folder keeps the two apart.
inline const QString kBookTemplate = QStringLiteral("baza/print/book.xls");
inline const QString kOfficeJournals = QStringLiteral("baza/office.xls");
inline const QString kImportWorkbook = QStringLiteral("baza/temp/Data.xls");
// The working copy of the price list that an import script writes.
inline const QString kImportPrice = QStringLiteral("baza/temp/Data.vdb");
inline const QString kZakazTemplate = QStringLiteral("baza/print/zakaz.xls");
inline const QString kZakazCopy = QStringLiteral("baza/temp/print.xls");
inline const QString kLogo = QStringLiteral("baza/ris/logo.gif");
inline const QString kLogoBackup = QStringLiteral("baza/backup/logo.gif");
inline const QString kDelayClip = QStringLiteral("baza/ris/delay.avi");
// The one path outside baza/: it lies directly in the application folder.
inline const QString kHelp = QStringLiteral("help.html");

} // namespace vendaro::paths
