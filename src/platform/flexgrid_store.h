#pragma once
// The data behind a flex grid: texts, cell looks, row heights and merge flags. No widgets
// here; the grid widget paints from it and the views only window into it.
//
// Kept compact for lists of hundreds of thousands of rows: a row's texts lie in one block,
// each cell once, in Latin-1 where it fits and UTF-8 otherwise; empty cells take no bytes and
// a row without text no block. Looks are per row: a row points at one shared table of its
// cells' looks, so the rows that look alike (all goods lines, all headings) share one.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QUtf8StringView>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vendaro::flexstore {

inline constexpr size_t kArenaPieceBytes = 256 * 1024;

// The look of one cell. Zero colours and -1 fields mean "as the grid draws it". No padding:
// looks are compared and hashed by their bytes.
struct CellFormat {
    int32_t back = 0;
    int32_t fore = 0;
    float fontSize = 0;
    int32_t picture = 0;  // 1-based index into the picture table, 0 none
    int8_t bold = -1;
    int8_t alignment = -1;
    int8_t pictureAlignment = -1;
    int8_t spare = 0;
};
static_assert(sizeof(CellFormat) == 20, "CellFormat is hashed by its bytes");

// The flags byte that starts a row's block.
inline constexpr uint8_t kBlockWide = 1;     // 32-bit cell ends
inline constexpr uint8_t kBlockInArena = 2;  // lies in one of the store's arenas

class Store {
public:
    Store();
    ~Store();

    int rows() const { return int(rows_.size()); }
    int cols() const { return cols_; }
    void resize(int rows, int cols);
    void insertRows(int at, int count);

    QString text(int row, int col) const;
    // The text as UTF-8: where the row keeps it, or in `scratch` when it must be converted.
    QUtf8StringView utf8(int row, int col, std::string& scratch) const;
    bool isEmpty(int row, int col) const;
    void setText(int row, int col, const QString& text);
    // Texts from column 0 on; columns past the list become empty.
    void setRowTexts(int row, const QStringList& texts);
    // The same from UTF-8 texts, stored as they are.
    void setRowTexts(int row, const QUtf8StringView* texts, int count);

    // nullptr when the cell's row has no looks of its own. Valid until the next look is set.
    const CellFormat* format(int row, int col) const;
    void setFormat(int row, int col, const CellFormat& format);
    // Every cell of `row` takes the look of the same cell of `from`.
    void copyLooks(int row, int from);

    int rowHeight(int row) const { return rows_[size_t(row)].heightTwips; }  // -1: default
    void setRowHeight(int row, int twips) { rows_[size_t(row)].heightTwips = twips; }
    bool mergeRow(int row) const { return rows_[size_t(row)].merge; }
    void setMergeRow(int row, bool on) { rows_[size_t(row)].merge = on; }

    // Texts, pictures and looks of every cell; shape, heights and merge flags stay.
    void clearCells();

    int addPicture(const QPixmap& pixmap);  // 0 for a null pixmap
    QPixmap picture(int id) const;

private:
    // One block per row, on the heap or in an arena: a flags byte, cols_ cell ends (16 bits, or
    // 32 when the row's bytes do not fit 15 bits), each the end offset shifted left by one with
    // the low bit set for a Latin-1 cell, then the bytes. A block in an arena is freed with it.
    struct BlockDelete {
        void operator()(uint8_t* p) const
        {
            if (p && !(p[0] & kBlockInArena))
                delete[] p;
        }
    };
    using Block = std::unique_ptr<uint8_t[], BlockDelete>;
    struct RowData {
        Block texts;
        int32_t heightTwips = -1;
        uint32_t look : 31 = 0;  // index into looks_, 0 none
        uint32_t merge : 1 = 0;
    };
    struct Piece {
        uint32_t end;  // into scratch_
        bool latin1;
    };
    // A cell of a packed row: its bytes and encoding.
    struct Cell {
        const uint8_t* data = nullptr;
        uint32_t size = 0;
        bool latin1 = true;
    };
    Cell cellOf(const uint8_t* block, int col) const;
    static QString decode(const Cell& c);
    // Appends a text to scratch_ as Latin-1 when it fits, else as UTF-8.
    void encode(QStringView text);
    // Packs the cells gathered in scratch_ and pieces_ into a block.
    Block pack() const;
    void packRow(int row, const QStringList& texts);
    // Writes gather in one open row, packed when another row is written or the shape
    // changes, so that filling a row cell by cell packs it once.
    void open(int row);
    void flush();

    // Looks: looks_[id] holds cols_ formats; id 0 is "none".
    uint32_t lookWith(uint32_t from, int col, const CellFormat& format);
    uint32_t lookWithoutRecent(uint32_t from, int col, const CellFormat& format);
    uint32_t intern(std::unique_ptr<CellFormat[]> formats);
    void resetLooks();

    // Room for rows written whole into empty rows (a load), in large pieces: no allocation
    // and no free per row. Declared before the rows, which point into it, so it outlives them.
    // A clear keeps the pieces the last fill used for the next one (a reload of the same list
    // writes into memory already at hand).
    uint8_t* arenaBytes(size_t n);
    struct ArenaFree {
        void operator()(uint8_t* p) const;
    };
    std::vector<std::unique_ptr<uint8_t, ArenaFree>> arenas_;
    size_t arenasUsed_ = 0;  // since the last clear
    uint8_t* arenaNext_ = nullptr;
    size_t arenaLeft_ = 0;

    std::vector<RowData> rows_;
    int cols_ = 0;
    int openRow_ = -1;
    std::vector<QString> open_;
    std::vector<uint8_t> scratch_;
    std::vector<Piece> pieces_;
    std::vector<std::unique_ptr<CellFormat[]>> looks_;
    QHash<QByteArray, uint32_t> lookIds_;       // a look's bytes -> its id
    QHash<QByteArray, uint32_t> transitions_;   // (from, col, format) -> the look it leads to
    // The last few transitions, looked at before the hash: a load repeats the same few.
    struct Recent {
        uint32_t from, col;
        CellFormat format;
        uint32_t to;
    };
    Recent recent_[8] = {};
    unsigned recentCount_ = 0, recentNext_ = 0;
    QList<QPixmap> pictures_;
    QHash<qint64, int> pictureIds_;
};

} // namespace vendaro::flexstore
