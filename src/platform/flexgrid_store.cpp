/*
 * Holds the texts and looks of a grid's rows in packed form and hands them back as QString, UTF-8
 * views or pointers to formats. Single-cell writes gather in one decoded open row, which flush()
 * packs later, so readers check for that row before they turn to its block. Whole-row writes skip
 * that stage, and UTF-8 ones into a row without a block can take arena memory. Looks are tables
 * found by their bytes and left unchanged once stored; a new look moves the row to another table
 * id. Cell reads and writes index rows and columns unchecked, so callers must stay inside the
 * current shape.
 */
#include "platform/flexgrid_store.h"

#include <sys/mman.h>

#include <algorithm>
#include <new>
#include <cstring>
#include <iterator>

namespace vendaro::flexstore {

// The length must equal the one mapped in arenaBytes(), since munmap is not told the size of a
// piece by the pointer.
void Store::ArenaFree::operator()(uint8_t* p) const { munmap(p, kArenaPieceBytes); }

namespace {

constexpr uint8_t kWide = kBlockWide;
// A 16-bit entry spends its low bit on the encoding, which leaves 15 for the offset: 32767 << 1 |
// 1 is 65535, the largest that fits.
constexpr uint32_t kNarrowLimit = 0x7FFF;
constexpr size_t kArenaPiece = kArenaPieceBytes;

// Returns the raw entry, end offset and Latin-1 bit together; callers shift it. Entries start at
// byte 1 of the block and so may be unaligned, hence memcpy instead of a cast.
uint32_t readEnd(const uint8_t* block, int col)
{
    if (block[0] & kWide) {
        uint32_t v;
        std::memcpy(&v, block + 1 + 4 * col, sizeof v);
        return v;
    }
    uint16_t v;
    std::memcpy(&v, block + 1 + 2 * col, sizeof v);
    return v;
}

size_t headerSize(const uint8_t* block, int cols)
{
    return 1 + size_t(cols) * ((block[0] & kWide) ? 4 : 2);
}

// 4 + 4 + 20 bytes leave no padding, so equal keys have equal bytes. A field that brought padding
// in would make the hash miss equal keys.
struct TransitionKey {
    uint32_t from;
    int32_t col;
    CellFormat format;
};
static_assert(sizeof(TransitionKey) == 28, "TransitionKey is hashed by its bytes");

// Copies n bytes and tells whether they were all ASCII, in one pass of 8-byte words.
bool copyAscii(uint8_t* to, const uint8_t* from, uint32_t n)
{
    uint64_t seen = 0;
    uint32_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t w;
        std::memcpy(&w, from + i, sizeof w);
        std::memcpy(to + i, &w, sizeof w);
        seen |= w;
    }
    for (; i < n; ++i) {
        to[i] = from[i];
        seen |= from[i];
    }
    // A byte of 0x80 or more has its top bit set, and OR-ing keeps that bit through all words.
    // Tail bytes land in the lowest byte, which the mask covers too.
    return !(seen & 0x8080808080808080ULL);
}

// Borrows the bytes without copying, so the key is good for a lookup while the data lives. Code
// that stores it in a hash makes a deep copy first.
QByteArray rawKey(const void* data, size_t size)
{
    return QByteArray::fromRawData(static_cast<const char*>(data), qsizetype(size));
}

} // namespace

Store::Store() { resetLooks(); }
Store::~Store() = default;

Store::Cell Store::cellOf(const uint8_t* block, int col) const
{
    if (!block)
        return {};
    // A cell starts where the one before it ends. For "ab", "", "c" in Latin-1 the entries are 5,
    // 5 and 7: column 2 starts at 5 >> 1 = 2 and ends at 7 >> 1 = 3, so its size is 1.
    const uint32_t start = col == 0 ? 0 : readEnd(block, col - 1) >> 1;
    const uint32_t end = readEnd(block, col);
    return {block + headerSize(block, cols_) + start, (end >> 1) - start, bool(end & 1)};
}

QString Store::decode(const Cell& c)
{
    if (c.size == 0)
        return QString();
    const auto* p = reinterpret_cast<const char*>(c.data);
    return c.latin1 ? QString::fromLatin1(p, qsizetype(c.size)) : QString::fromUtf8(p, qsizetype(c.size));
}

void Store::encode(QStringView text)
{
    const char16_t* s = text.utf16();
    const qsizetype n = text.size();
    bool latin1 = true;
    for (qsizetype i = 0; i < n && latin1; ++i)
        latin1 = s[i] < 0x100;
    if (latin1) {
        for (qsizetype i = 0; i < n; ++i)
            scratch_.push_back(uint8_t(s[i]));
    } else {
        for (qsizetype i = 0; i < n; ++i) {
            uint32_t u = s[i];
            // Joins a surrogate pair and skips its second half: D83D DE00 gives 0x10000 + 0xF400 +
            // 0x200 = 0x1F600, written below as F0 9F 98 80.
            if (u >= 0xD800 && u < 0xDC00 && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000)
                u = 0x10000 + ((u - 0xD800) << 10) + (s[++i] - 0xDC00);
            else if (u >= 0xD800 && u < 0xE000)
                u = 0xFFFD;  // a lone surrogate, as QString::toUtf8 writes it
            if (u < 0x80) {
                scratch_.push_back(uint8_t(u));
            } else if (u < 0x800) {
                scratch_.push_back(uint8_t(0xC0 | (u >> 6)));
                scratch_.push_back(uint8_t(0x80 | (u & 0x3F)));
            } else if (u < 0x10000) {
                scratch_.push_back(uint8_t(0xE0 | (u >> 12)));
                scratch_.push_back(uint8_t(0x80 | ((u >> 6) & 0x3F)));
                scratch_.push_back(uint8_t(0x80 | (u & 0x3F)));
            } else {
                scratch_.push_back(uint8_t(0xF0 | (u >> 18)));
                scratch_.push_back(uint8_t(0x80 | ((u >> 12) & 0x3F)));
                scratch_.push_back(uint8_t(0x80 | ((u >> 6) & 0x3F)));
                scratch_.push_back(uint8_t(0x80 | (u & 0x3F)));
            }
        }
    }
    // An empty text adds a piece too, with the same end as the one before, so that the index in
    // pieces_ stays the column number.
    pieces_.push_back({uint32_t(scratch_.size()), latin1});
}

Store::Block Store::pack() const
{
    const size_t total = scratch_.size();
    if (total == 0)
        return nullptr;
    const bool wide = total > kNarrowLimit;
    const size_t header = 1 + size_t(cols_) * (wide ? 4 : 2);
    Block block(new uint8_t[header + total]);
    block[0] = wide ? kWide : 0;
    for (int c = 0; c < cols_; ++c) {
        // Columns without a piece end at the total and thus read as empty.
        const Piece p = size_t(c) < pieces_.size() ? pieces_[size_t(c)]
                                                   : Piece{uint32_t(total), true};
        const uint32_t v = (p.end << 1) | uint32_t(p.latin1);
        if (wide) {
            std::memcpy(block.get() + 1 + 4 * c, &v, 4);
        } else {
            const uint16_t v16 = uint16_t(v);
            std::memcpy(block.get() + 1 + 2 * c, &v16, 2);
        }
    }
    std::memcpy(block.get() + header, scratch_.data(), total);
    return block;
}

// Overwrites scratch_ and pieces_ and packs for the current cols_. It does not look at the open
// row, so callers flush first where that matters.
void Store::packRow(int row, const QStringList& texts)
{
    scratch_.clear();
    pieces_.clear();
    for (int c = 0; c < cols_; ++c)
        encode(c < texts.size() ? QStringView(texts[c]) : QStringView());
    rows_[size_t(row)].texts = pack();
}

void Store::open(int row)
{
    if (row == openRow_)
        return;
    // Has to come before open_ is refilled, or the edits of the row open until now would be lost.
    flush();
    open_.assign(size_t(cols_), QString());
    if (const uint8_t* block = rows_[size_t(row)].texts.get())
        for (int c = 0; c < cols_; ++c)
            open_[size_t(c)] = decode(cellOf(block, c));
    openRow_ = row;
}

void Store::flush()
{
    if (openRow_ < 0)
        return;
    scratch_.clear();
    pieces_.clear();
    for (const QString& t : open_)
        encode(t);
    // Until this assignment the row still holds its block from before the edits, which is why
    // text(), utf8() and isEmpty() ask for openRow_ first.
    rows_[size_t(openRow_)].texts = pack();
    open_.clear();
    openRow_ = -1;
}

void Store::resize(int rows, int cols)
{
    // open_ has the old column count and its row may be about to go, so it is packed while both
    // still hold.
    flush();
    rows = std::max(rows, 0);
    cols = std::max(cols, 0);
    if (cols != cols_) {
        for (size_t r = 0; r < rows_.size() && r < size_t(rows); ++r) {
            RowData& row = rows_[r];
            if (!row.texts)
                continue;
            QStringList texts;
            for (int c = 0; c < std::min(cols, cols_); ++c)
                texts << decode(cellOf(row.texts.get(), c));
            // Reading needs the old cols_ to find where a block's header ends, packing needs the
            // new one. It is switched for packRow() and put back for the next row.
            const int old = cols_;
            cols_ = cols;
            packRow(int(r), texts);
            cols_ = old;
        }
        // Every look is as wide as the grid.
        std::vector<std::unique_ptr<CellFormat[]>> old = std::move(looks_);
        const int oldCols = cols_;
        cols_ = cols;
        resetLooks();
        // Maps old look ids to new ones. After narrowing, looks that differed just in dropped
        // columns share an id, and one that had formats only there becomes 0. Id 0 has no table,
        // so the loop starts at 1.
        std::vector<uint32_t> ids(old.size(), 0);
        for (size_t i = 1; i < old.size(); ++i) {
            std::unique_ptr<CellFormat[]> f(new CellFormat[size_t(cols)]);
            std::copy_n(old[i].get(), std::min(cols, oldCols), f.get());
            ids[i] = intern(std::move(f));
        }
        for (RowData& row : rows_)
            row.look = ids[row.look];
    }
    rows_.resize(size_t(rows));
}

void Store::insertRows(int at, int count)
{
    // Rows from `at` on get new numbers, which would leave openRow_ pointing at the wrong row.
    flush();
    at = std::clamp(at, 0, rows());
    if (count <= 0)
        return;
    std::vector<RowData> fresh(static_cast<size_t>(count));
    // RowData owns its block and cannot be copied, so the fresh rows are moved in.
    rows_.insert(rows_.begin() + at, std::make_move_iterator(fresh.begin()), std::make_move_iterator(fresh.end()));
}

QString Store::text(int row, int col) const
{
    if (row == openRow_)
        return open_[size_t(col)];
    return decode(cellOf(rows_[size_t(row)].texts.get(), col));
}

QUtf8StringView Store::utf8(int row, int col, std::string& scratch) const
{
    if (row == openRow_) {
        const QByteArray b = open_[size_t(col)].toUtf8();
        scratch.assign(b.constData(), size_t(b.size()));
        return QUtf8StringView(scratch.data(), qsizetype(scratch.size()));
    }
    const Cell c = cellOf(rows_[size_t(row)].texts.get(), col);
    const auto* p = reinterpret_cast<const char*>(c.data);
    // ASCII bytes are the same in both encodings, so the view can point into the block. A row
    // without a block gives an empty range, which passes this test and returns an empty view.
    if (!c.latin1 || std::all_of(c.data, c.data + c.size, [](uint8_t b) { return b < 0x80; }))
        return QUtf8StringView(p, qsizetype(c.size));
    scratch.clear();
    for (uint32_t i = 0; i < c.size; ++i) {
        const uint8_t b = c.data[i];
        if (b < 0x80) {
            scratch.push_back(char(b));
        } else {
            // Latin-1 above 0x7F takes two bytes in UTF-8: 0xE9 becomes C3 A9.
            scratch.push_back(char(0xC0 | (b >> 6)));
            scratch.push_back(char(0x80 | (b & 0x3F)));
        }
    }
    return QUtf8StringView(scratch.data(), qsizetype(scratch.size()));
}

bool Store::isEmpty(int row, int col) const
{
    if (row == openRow_)
        return open_[size_t(col)].isEmpty();
    return cellOf(rows_[size_t(row)].texts.get(), col).size == 0;
}

void Store::setText(int row, int col, const QString& text)
{
    // Emptying a cell of a row that has no text changes nothing, so the row open now need not be
    // packed for it.
    if (row != openRow_ && !rows_[size_t(row)].texts && text.isEmpty())
        return;
    open(row);
    open_[size_t(col)] = text;
}

void Store::setRowTexts(int row, const QStringList& texts)
{
    // Otherwise the later flush of this row would write its old cells over the new texts.
    if (row == openRow_)
        flush();
    packRow(row, texts);
}

void Store::setRowTexts(int row, const QUtf8StringView* texts, int count)
{
    if (row == openRow_)
        flush();
    // Sized first and written straight into the row's block: this is a loader's path, once a row.
    const int n = std::clamp(count, 0, cols_);
    size_t total = 0;
    for (int c = 0; c < n; ++c)
        total += size_t(texts[c].size());
    Block& into = rows_[size_t(row)].texts;
    if (total == 0) {
        into.reset();
        return;
    }
    const bool wide = total > kNarrowLimit;
    const size_t header = 1 + size_t(cols_) * (wide ? 4 : 2);
    // An empty row (every row of a load after a clear) takes its block from the arena.
    uint8_t* const room = into ? nullptr : arenaBytes(header + total);
    Block block(room ? room : new uint8_t[header + total]);
    // BlockDelete reads this byte to decide on delete[], so it must be set before the block can be
    // destroyed.
    block[0] = uint8_t((wide ? kWide : 0) | (room ? kBlockInArena : 0));
    uint8_t* const bytes = block.get() + header;
    uint32_t end = 0;
    for (int c = 0; c < cols_; ++c) {
        // Pure ASCII is Latin-1 as well, which reads back without decoding.
        bool ascii = true;
        if (c < n && !texts[c].isEmpty()) {
            const auto size = uint32_t(texts[c].size());
            ascii = copyAscii(bytes + end, reinterpret_cast<const uint8_t*>(texts[c].data()), size);
            end += size;
        }
        // An empty cell repeats the previous end and keeps the Latin-1 bit.
        const uint32_t v = (end << 1) | uint32_t(ascii);
        if (wide) {
            std::memcpy(block.get() + 1 + 4 * c, &v, 4);
        } else {
            const uint16_t v16 = uint16_t(v);
            std::memcpy(block.get() + 1 + 2 * c, &v16, 2);
        }
    }
    into = std::move(block);
}

const CellFormat* Store::format(int row, int col) const
{
    const CellFormat* f = looks_[rows_[size_t(row)].look].get();
    return f ? f + col : nullptr;
}

uint8_t* Store::arenaBytes(size_t n)
{
    // The limit is 16 KiB. It also bounds the waste: the rest of a piece given up below is smaller
    // than the block that did not fit.
    if (n > kArenaPiece / 16)
        return nullptr;  // a long row is better off on its own
    if (arenaLeft_ < n) {
        // Pieces kept by a clear are used up before a new one is mapped.
        if (arenasUsed_ == arenas_.size()) {
            // Its pages are made in one go: a load touches all of them, and a fault per page
            // would cost more than the writing.
            void* p = mmap(nullptr, kArenaPiece, PROT_READ | PROT_WRITE,
                           MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
            if (p == MAP_FAILED)
                throw std::bad_alloc();
            arenas_.emplace_back(static_cast<uint8_t*>(p));
        }
        arenaNext_ = arenas_[arenasUsed_++].get();
        arenaLeft_ = kArenaPiece;
    }
    uint8_t* p = arenaNext_;
    arenaNext_ += n;
    arenaLeft_ -= n;
    return p;
}

void Store::copyLooks(int row, int from)
{
    // Sharing the id is enough: a later setFormat() on either row gives that row another id and
    // leaves the table as it is.
    rows_[size_t(row)].look = rows_[size_t(from)].look;
}

void Store::setFormat(int row, int col, const CellFormat& format)
{
    RowData& r = rows_[size_t(row)];
    r.look = lookWith(r.look, col, format);
}

uint32_t Store::lookWith(uint32_t from, int col, const CellFormat& format)
{
    for (unsigned i = 0; i < recentCount_; ++i) {
        const Recent& r = recent_[i];
        if (r.from == from && r.col == uint32_t(col) && std::memcmp(&r.format, &format, sizeof format) == 0)
            return r.to;
    }
    const uint32_t to = lookWithoutRecent(from, col, format);
    // The eight entries form a ring, so the oldest is replaced. They stay true because ids change
    // meaning only through resetLooks(), which empties the ring.
    recent_[recentNext_] = {from, uint32_t(col), format, to};
    recentNext_ = (recentNext_ + 1) % std::size(recent_);
    recentCount_ = std::min(recentCount_ + 1, unsigned(std::size(recent_)));
    return to;
}

uint32_t Store::lookWithoutRecent(uint32_t from, int col, const CellFormat& format)
{
    const TransitionKey key{from, col, format};
    const QByteArray raw = rawKey(&key, sizeof key);
    if (const auto it = transitions_.constFind(raw); it != transitions_.cend())
        return it.value();
    std::unique_ptr<CellFormat[]> f(new CellFormat[size_t(cols_)]);
    // From id 0 there is no table to copy; the new array already holds default formats.
    if (from)
        std::copy_n(looks_[from].get(), cols_, f.get());
    f[size_t(col)] = format;
    // Different orders of setting the same formats end at the same id, since intern() compares the
    // finished table.
    const uint32_t id = intern(std::move(f));
    transitions_.insert(QByteArray(raw.constData(), raw.size()), id);
    return id;
}

uint32_t Store::intern(std::unique_ptr<CellFormat[]> formats)
{
    static const CellFormat none;
    const CellFormat* f = formats.get();
    // A table of defaults is id 0, so a row whose last format is taken back has no look again.
    if (std::all_of(f, f + cols_, [](const CellFormat& c) { return std::memcmp(&c, &none, sizeof c) == 0; }))
        return 0;
    const QByteArray raw = rawKey(f, sizeof(CellFormat) * size_t(cols_));
    if (const auto it = lookIds_.constFind(raw); it != lookIds_.cend())
        return it.value();
    // Taken before the push, so the id is the index the table gets in looks_.
    const auto id = uint32_t(looks_.size());
    lookIds_.insert(QByteArray(raw.constData(), raw.size()), id);
    looks_.push_back(std::move(formats));
    return id;
}

// Leaves the rows' look ids alone. Callers must renumber them, as resize() does, or set them to 0,
// as clearCells() does.
void Store::resetLooks()
{
    looks_.clear();
    looks_.emplace_back();  // id 0: no looks
    lookIds_.clear();
    transitions_.clear();
    recentCount_ = recentNext_ = 0;
}

void Store::clearCells()
{
    // Closes the open row, whose texts a later flush would otherwise bring back.
    flush();
    for (RowData& r : rows_) {
        // Must precede the release of arena pieces, because the deleter reads the first byte of
        // the block.
        r.texts.reset();
        r.look = 0;
    }
    // No row points into the arenas any more. The pieces the last fill used stay for the
    // next; a clear after a clear keeps them too.
    if (arenasUsed_ > 0)
        arenas_.resize(arenasUsed_);
    arenasUsed_ = 0;
    arenaNext_ = nullptr;
    arenaLeft_ = 0;
    resetLooks();
    pictures_.clear();
    pictureIds_.clear();
}

int Store::addPicture(const QPixmap& pixmap)
{
    if (pixmap.isNull())
        return 0;
    // Copies of one pixmap share a cache key, so the same picture set in many cells is stored
    // once.
    const auto it = pictureIds_.constFind(pixmap.cacheKey());
    if (it != pictureIds_.cend())
        return it.value();
    pictures_.append(pixmap);
    // The size after appending gives ids from 1 up, leaving 0 for no picture.
    const int id = int(pictures_.size());
    pictureIds_.insert(pixmap.cacheKey(), id);
    return id;
}

QPixmap Store::picture(int id) const
{
    return id > 0 && id <= pictures_.size() ? pictures_[id - 1] : QPixmap();
}

} // namespace vendaro::flexstore
