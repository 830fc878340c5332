#include "platform/flexgrid_store.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace vendaro::flexstore {

Store::Store() = default;
Store::~Store() = default;

uint32_t Store::endOf(const char16_t* block, int col)
{
    uint32_t end;
    std::memcpy(&end, block + 2 * col, sizeof end);
    return end;
}

Store::Block Store::pack(const Cells& cells)
{
    size_t total = 0;
    for (QStringView c : cells)
        total += size_t(c.size());
    if (total == 0)
        return nullptr;
    const size_t header = 2 * size_t(cells.size());
    Block block(new char16_t[header + total]);
    char16_t* out = block.get() + header;
    uint32_t end = 0;
    for (qsizetype i = 0; i < cells.size(); ++i) {
        const QStringView c = cells[i];
        if (!c.isEmpty())
            std::memcpy(out + end, c.utf16(), size_t(c.size()) * sizeof(char16_t));
        end += uint32_t(c.size());
        std::memcpy(block.get() + 2 * i, &end, sizeof end);
    }
    return block;
}

// QVarLengthArray leaves views of a new size uninitialised; these are empty.
static void resizeCells(QVarLengthArray<QStringView, 16>& cells, int n)
{
    if (n < cells.size())
        cells.resize(n);
    while (cells.size() < n)
        cells.append(QStringView());
}

Store::Cells Store::unpack(int row) const
{
    Cells cells;
    resizeCells(cells, cols_);
    const char16_t* block = rows_[size_t(row)].texts.get();
    if (!block)
        return cells;
    const char16_t* chars = block + 2 * cols_;
    uint32_t start = 0;
    for (int c = 0; c < cols_; ++c) {
        const uint32_t end = endOf(block, c);
        cells[c] = QStringView(chars + start, qsizetype(end - start));
        start = end;
    }
    return cells;
}

void Store::open(int row)
{
    if (row == openRow_)
        return;
    flush();
    open_.assign(size_t(cols_), QString());
    if (rows_[size_t(row)].texts) {
        const Cells cells = unpack(row);
        for (qsizetype c = 0; c < cells.size(); ++c)
            if (!cells[c].isEmpty())
                open_[size_t(c)] = QString::fromRawData(reinterpret_cast<const QChar*>(cells[c].utf16()), cells[c].size());
    }
    openBlock_ = std::move(rows_[size_t(row)].texts);
    openRow_ = row;
}

void Store::flush()
{
    if (openRow_ < 0)
        return;
    Cells cells;
    for (const QString& t : open_)
        cells.append(t);
    rows_[size_t(openRow_)].texts = pack(cells);
    open_.clear();
    openBlock_.reset();
    openRow_ = -1;
}

void Store::resize(int rows, int cols)
{
    flush();
    rows = std::max(rows, 0);
    cols = std::max(cols, 0);
    if (cols != cols_) {
        for (size_t r = 0; r < rows_.size() && r < size_t(rows); ++r) {
            RowData& row = rows_[r];
            if (row.texts) {
                Cells cells = unpack(int(r));
                resizeCells(cells, cols);
                row.texts = pack(cells);
            }
            if (row.formats) {
                std::unique_ptr<CellFormat[]> f(new CellFormat[size_t(cols)]);
                std::copy_n(row.formats.get(), std::min(cols, cols_), f.get());
                row.formats = std::move(f);
            }
        }
        cols_ = cols;
    }
    rows_.resize(size_t(rows));
}

void Store::insertRows(int at, int count)
{
    flush();
    at = std::clamp(at, 0, rows());
    if (count <= 0)
        return;
    std::vector<RowData> fresh(static_cast<size_t>(count));
    rows_.insert(rows_.begin() + at, std::make_move_iterator(fresh.begin()), std::make_move_iterator(fresh.end()));
}

QStringView Store::text(int row, int col) const
{
    if (row == openRow_)
        return open_[size_t(col)];
    const char16_t* block = rows_[size_t(row)].texts.get();
    if (!block)
        return {};
    const uint32_t start = col == 0 ? 0 : endOf(block, col - 1);
    return QStringView(block + 2 * cols_ + start, qsizetype(endOf(block, col) - start));
}

void Store::setText(int row, int col, const QString& text)
{
    if (row != openRow_ && !rows_[size_t(row)].texts && text.isEmpty())
        return;
    open(row);
    open_[size_t(col)] = text;
}

void Store::setRowTexts(int row, const QStringList& texts)
{
    if (row == openRow_)
        flush();
    Cells cells;
    resizeCells(cells, cols_);
    for (int c = 0; c < cols_ && c < texts.size(); ++c)
        cells[c] = texts[c];
    rows_[size_t(row)].texts = pack(cells);
}

const CellFormat* Store::format(int row, int col) const
{
    const CellFormat* f = rows_[size_t(row)].formats.get();
    return f ? f + col : nullptr;
}

CellFormat& Store::formatForWrite(int row, int col)
{
    RowData& r = rows_[size_t(row)];
    if (!r.formats)
        r.formats.reset(new CellFormat[size_t(cols_)]);
    return r.formats[size_t(col)];
}

void Store::clearCells()
{
    flush();
    for (RowData& r : rows_) {
        r.texts.reset();
        r.formats.reset();
    }
    pictures_.clear();
    pictureIds_.clear();
}

int Store::addPicture(const QPixmap& pixmap)
{
    if (pixmap.isNull())
        return 0;
    const auto it = pictureIds_.constFind(pixmap.cacheKey());
    if (it != pictureIds_.cend())
        return it.value();
    pictures_.append(pixmap);
    const int id = int(pictures_.size());
    pictureIds_.insert(pixmap.cacheKey(), id);
    return id;
}

QPixmap Store::picture(int id) const
{
    return id > 0 && id <= pictures_.size() ? pictures_[id - 1] : QPixmap();
}

} // namespace vendaro::flexstore
