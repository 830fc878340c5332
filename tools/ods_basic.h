#pragma once
// A one-sheet OpenDocument workbook that carries a Basic module ("Standard.Module1") of the
// document, written without an office: the report modules' format. The bytes depend only
// on the inputs, so a rebuilt module keeps its signature.
#include <QByteArray>
#include <QString>

namespace vendaro::tools {

QByteArray OdsWithBasic(const QString& basicSource, const QString& cellA1 = QString());
bool WriteOdsWithBasic(const QString& path, const QString& basicSource,
                       const QString& cellA1 = QString());

} // namespace vendaro::tools
