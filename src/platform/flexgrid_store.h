#pragma once
// The data behind a flex grid: texts, sparse cell looks, row heights and merge flags.
// No widgets here; the grid widget paints from it and the views only window into it.
#include <QHash>
#include <QList>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVarLengthArray>
#include <cstdint>
#include <memory>
#include <vector>

namespace vendaro::flexstore {

// The look of one cell. Zero colours and -1 fields mean "as the grid draws it".
struct CellFormat {
    int32_t back = 0;
    int32_t fore = 0;
    float fontSize = 0;
    int32_t picture = 0;  // 1-based index into the picture table, 0 none
    int8_t bold = -1;
    int8_t alignment = -1;
    int8_t pictureAlignment = -1;
};

class Store {
public:
    Store();
    ~Store();

    int rows() const { return int(rows_.size()); }
    int cols() const { return cols_; }
    void resize(int rows, int cols);
    void insertRows(int at, int count);

    // Valid until the row is written again.
    QStringView text(int row, int col) const;
    void setText(int row, int col, const QString& text);
    // Texts from column 0 on; columns past the list become empty.
    void setRowTexts(int row, const QStringList& texts);

    // nullptr when the cell has no look of its own.
    const CellFormat* format(int row, int col) const;
    CellFormat& formatForWrite(int row, int col);

    int rowHeight(int row) const { return rows_[row].heightTwips; }  // -1: default
    void setRowHeight(int row, int twips) { rows_[row].heightTwips = twips; }
    bool mergeRow(int row) const { return rows_[row].merge; }
    void setMergeRow(int row, bool on) { rows_[row].merge = on; }

    // Texts, pictures and looks of every cell; shape, heights and merge flags stay.
    void clearCells();

    int addPicture(const QPixmap& pixmap);  // 0 for a null pixmap
    QPixmap picture(int id) const;

private:
    // One heap block per row holding all its texts: cols_ end offsets (uint32, stored in
    // pairs of char16_t), then the characters. A row without text holds no block.
    using Block = std::unique_ptr<char16_t[]>;
    struct RowData {
        Block texts;
        std::unique_ptr<CellFormat[]> formats;
        int32_t heightTwips = -1;
        bool merge = false;
    };
    static uint32_t endOf(const char16_t* block, int col);
    using Cells = QVarLengthArray<QStringView, 16>;
    static Block pack(const Cells& cells);
    Cells unpack(int row) const;
    // Writes gather in one open row, packed when another row is written or the shape
    // changes, so that filling a row cell by cell packs it once.
    void open(int row);
    void flush();

    std::vector<RowData> rows_;
    int cols_ = 0;
    int openRow_ = -1;
    std::vector<QString> open_;
    Block openBlock_;  // the open row's former block, which open_ may still point into
    QList<QPixmap> pictures_;
    QHash<qint64, int> pictureIds_;
};

} // namespace vendaro::flexstore
