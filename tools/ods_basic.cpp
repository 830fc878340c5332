/*
 * Builds a spreadsheet package in memory and, if asked, saves it to a file. OdsWithBasic composes
 * the XML parts as UTF-8, passes the caller's text through Escaped, and hands the parts to
 * StoredZip as pairs of name and data. StoredZip writes each entry with its checksum from Crc32,
 * collects the directory records as it goes, and appends them with the closing record. No clock is
 * read, so equal inputs give equal bytes.
 */
#include "ods_basic.h"

#include <QFile>
#include <QList>
#include <QtEndian>

#include <array>

namespace vendaro::tools {

namespace {

// The checksum that zip entries carry: CRC-32 with the reflected polynomial, started from all ones
// and inverted at the end. Empty data gives 0, since the two steps cancel out.
quint32 Crc32(const QByteArray& data)
{
    static const auto table = [] {
        std::array<quint32, 256> t{};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    quint32 c = 0xFFFFFFFFu;
    for (const char ch : data)
        c = table[(c ^ quint8(ch)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void Put16(QByteArray& out, quint16 v) { char b[2]; qToLittleEndian(v, b); out.append(b, 2); }
void Put32(QByteArray& out, quint32 v) { char b[4]; qToLittleEndian(v, b); out.append(b, 4); }

// A zip archive of stored (uncompressed) entries, as the package format allows; the first
// entry is "mimetype".
QByteArray StoredZip(const QList<QPair<QByteArray, QByteArray>>& entries)
{
    // 1 January 2000, 00:00, in the archive's date form.
    const quint16 kTime = 0, kDate = quint16(((2000 - 1980) << 9) | (1 << 5) | 1);
    QByteArray out, directory;
    for (const auto& [name, data] : entries) {
        // Taken before the entry's signature goes out, because the directory must point at that
        // signature. The first entry starts at 0; with 4 + 26 bytes of header, an 8-byte name and
        // 46 bytes of data, the second starts at 84.
        const quint32 offset = quint32(out.size());
        const quint32 crc = Crc32(data);
        // These 26 bytes, from the needed version to the length of the extra field, are the same
        // in the local header and in the directory record, so they are built once and appended to
        // both.
        QByteArray header;
        Put16(header, 10); // version needed
        Put16(header, 0x0800); // names are UTF-8
        Put16(header, 0); // stored
        Put16(header, kTime);
        Put16(header, kDate);
        Put32(header, crc);
        Put32(header, quint32(data.size()));
        Put32(header, quint32(data.size()));
        Put16(header, quint16(name.size()));
        Put16(header, 0); // extra field
        Put32(out, 0x04034b50);
        out += header + name + data;

        Put32(directory, 0x02014b50);
        Put16(directory, 20); // made by
        directory += header;
        Put16(directory, 0); // comment
        Put16(directory, 0); // disk
        Put16(directory, 0); // internal attributes
        Put32(directory, 0); // external attributes
        Put32(directory, offset);
        directory += name;
    }
    // Must be read before the directory is appended, or it would point past the directory's start.
    const quint32 dirOffset = quint32(out.size());
    out += directory;
    Put32(out, 0x06054b50);
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, quint16(entries.size()));
    Put16(out, quint16(entries.size()));
    Put32(out, quint32(directory.size()));
    Put32(out, dirOffset);
    Put16(out, 0);
    return out;
}

// Makes text fit for XML content and double-quoted attributes: angle brackets, ampersand and
// double quote become entities, and UTF-8 matches the encoding that the parts declare.
QByteArray Escaped(const QString& text) { return text.toHtmlEscaped().toUtf8(); }

} // namespace

QByteArray OdsWithBasic(const QString& basicSource, const QString& cellA1)
{
    const QByteArray content =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" office:version=\"1.2\">"
        "<office:body><office:spreadsheet><table:table table:name=\"" + Escaped(QStringLiteral("Лист1")) + "\">"
        "<table:table-row><table:table-cell office:value-type=\"string\"><text:p>" + Escaped(cellA1) +
        "</text:p></table:table-cell></table:table-row></table:table></office:spreadsheet></office:body>"
        "</office:document-content>\n";
    // Lists the parts by their path in the archive, so a part added or renamed in the StoredZip
    // call has to be changed here too.
    const QByteArray manifest =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" manifest:version=\"1.2\">\n"
        " <manifest:file-entry manifest:full-path=\"/\" manifest:version=\"1.2\" manifest:media-type=\"application/vnd.oasis.opendocument.spreadsheet\"/>\n"
        " <manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>\n"
        " <manifest:file-entry manifest:full-path=\"Basic/script-lc.xml\" manifest:media-type=\"text/xml\"/>\n"
        " <manifest:file-entry manifest:full-path=\"Basic/Standard/script-lb.xml\" manifest:media-type=\"text/xml\"/>\n"
        " <manifest:file-entry manifest:full-path=\"Basic/Standard/Module1.xml\" manifest:media-type=\"text/xml\"/>\n"
        "</manifest:manifest>\n";
    // The Basic parts lead to each other by name: this index names Standard, the library part in
    // that folder names Module1, and the module part holds the source.
    const QByteArray libraries =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE library:libraries PUBLIC \"-//OpenOffice.org//DTD OfficeDocument 1.0//EN\" \"libraries.dtd\">\n"
        "<library:libraries xmlns:library=\"http://openoffice.org/2000/library\" xmlns:xlink=\"http://www.w3.org/1999/xlink\">\n"
        " <library:library library:name=\"Standard\" library:link=\"false\"/>\n"
        "</library:libraries>\n";
    const QByteArray library =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE library:library PUBLIC \"-//OpenOffice.org//DTD OfficeDocument 1.0//EN\" \"library.dtd\">\n"
        "<library:library xmlns:library=\"http://openoffice.org/2000/library\" library:name=\"Standard\" "
        "library:readonly=\"false\" library:passwordprotected=\"false\">\n"
        " <library:element library:name=\"Module1\"/>\n"
        "</library:library>\n";
    const QByteArray module =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE script:module PUBLIC \"-//OpenOffice.org//DTD OfficeDocument 1.0//EN\" \"module.dtd\">\n"
        "<script:module xmlns:script=\"http://openoffice.org/2000/script\" script:name=\"Module1\" "
        "script:language=\"StarBasic\">" + Escaped(basicSource) + "</script:module>\n";
    return StoredZip({
        {"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
        {"content.xml", content},
        {"Basic/script-lc.xml", libraries},
        {"Basic/Standard/script-lb.xml", library},
        {"Basic/Standard/Module1.xml", module},
        {"META-INF/manifest.xml", manifest},
    });
}

// False if the file cannot be opened or takes fewer bytes than were built. An existing file is
// emptied on opening, so after a failed write the old content is gone.
bool WriteOdsWithBasic(const QString& path, const QString& basicSource, const QString& cellA1)
{
    const QByteArray bytes = OdsWithBasic(basicSource, cellA1);
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

} // namespace vendaro::tools
