/*
 * Drives one scanner at a time through SANE and turns the bytes it sends into a QImage. SANE has
 * to be started before devices can be listed, while opening a device starts it when needed;
 * options apply to the open device and are set before scanning. A scan cuts the byte stream into
 * lines, ConvertLine() spreads each line over its picture row, and ScanRows keeps the rows until
 * the finished picture takes over their memory. Failed calls leave their reason in ErrorText.
 */
#include "platform/Scanner.h"

#include <sane/sane.h>
#include <sane/saneopts.h>

#include <QByteArray>

#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

SANE_Handle AsHandle(void *handle)
{
    return static_cast<SANE_Handle>(handle);
}

QString StatusText(SANE_Status status)
{
    const char *text = sane_strstatus(status);
    return text ? QString::fromLocal8Bit(text) : QStringLiteral("SANE %1").arg(int(status));
}

// The lines of one scan in one block of memory that grows as lines come (realloc moves large
// blocks by remapping, not copying), handed over as the picture's own memory at the end.
class ScanRows
{
public:
    ScanRows(int width, int expectedRows, QImage::Format format, bool zeroed)
        : Width(width), Format(format), Zeroed(zeroed)
    {
        // A one-pixel picture tells the size of a pixel: 3 bytes for RGB888, 8 for RGBX64.
        const int bytesPerPixel = QImage(1, 1, format).depth() / 8;
        // Rounded up to a multiple of four: 5 pixels of RGB888 take 15 bytes, so a row gets 16.
        RowBytes = (qsizetype(width) * bytesPerPixel + 3) & ~qsizetype(3); // rows 32-bit aligned
        // If this allocation fails, Capacity stays 0 and the first Row() tries again, so the
        // failure shows up there.
        Grow(std::max(1, expectedRows));
    }
    ~ScanRows() { std::free(Data); }
    ScanRows(const ScanRows &) = delete;
    ScanRows &operator=(const ScanRows &) = delete;

    // The row y, made when the scan reaches it; null when memory runs out.
    uchar *Row(int y)
    {
        // Doubling keeps the number of reallocations low: row 512 of a block of 512 rows makes it
        // 1024. Growing may move the block, so a row pointer holds only until the next call.
        if (y >= Capacity && !Grow(std::max(y + 1, Capacity * 2)))
            return nullptr;
        return Data + qsizetype(y) * RowBytes;
    }

    // The picture of the given height, owning the memory.
    QImage Take(int height)
    {
        if (height <= 0 || !Data)
            return QImage();
        if (height < Capacity) {
            // When shrinking fails, the larger block is still valid and is used as it is.
            if (void *smaller = std::realloc(Data, size_t(RowBytes) * size_t(height)))
                Data = static_cast<uchar *>(smaller);
        }
        uchar *data = Data;
        // Ownership passes to the picture here; with Data null the destructor frees nothing. The
        // clean-up function given to QImage frees the block when the last picture sharing it goes.
        Data = nullptr;
        Capacity = 0;
        return QImage(data, Width, height, RowBytes, Format, [](void *memory) { std::free(memory); }, data);
    }

private:
    bool Grow(int rows)
    {
        // A failed realloc leaves the old block and its rows intact. When zeroing is asked for,
        // only the added part is cleared: growing from 512 to 1024 rows clears rows 512 to 1023
        // and keeps what was already scanned.
        const size_t bytes = size_t(RowBytes) * size_t(rows);
        void *grown = std::realloc(Data, bytes);
        if (!grown)
            return false;
        Data = static_cast<uchar *>(grown);
        // frames of one channel each fill their part of every row: the rest must start at 0
        if (Zeroed)
            std::memset(Data + size_t(RowBytes) * size_t(Capacity), 0, bytes - size_t(RowBytes) * size_t(Capacity));
        Capacity = rows;
        return true;
    }

    int Width;
    QImage::Format Format;
    bool Zeroed;
    qsizetype RowBytes = 0;
    uchar *Data = nullptr;
    // Rows there is memory for, not rows filled; the height comes from the caller of Take().
    int Capacity = 0;
};

inline bool Bit(const uchar *line, int index)
{
    // The leftmost pixel is the highest bit: index 10 is in byte 1, shifted right by 5.
    return (line[index >> 3] >> (7 - (index & 7))) & 1;
}

// One line of a frame written into its row of the picture. channel -1: the frame holds every
// channel (grey, or red-green-blue interleaved); 0..2: the frame holds that channel alone.
void ConvertLine(const uchar *in, uchar *out, int width, int depth, bool colour, int channel)
{
    if (!colour) {
        // SANE sends 16-bit samples in the machine's own byte order, which Grayscale16 uses too,
        // so they are copied unchanged.
        if (depth == 8)
            std::memcpy(out, in, size_t(width));
        else if (depth == 16)
            std::memcpy(out, in, size_t(width) * 2);
        else
            for (int x = 0; x < width; ++x)
                out[x] = Bit(in, x) ? 0 : 255; // a set bit is black
        return;
    }
    if (channel < 0) {
        if (depth == 8) {
            std::memcpy(out, in, size_t(width) * 3);
        } else if (depth == 16) {
            const auto *src = reinterpret_cast<const quint16 *>(in);
            auto *dst = reinterpret_cast<quint16 *>(out);
            for (int x = 0; x < width; ++x) {
                // Three samples become four: pixel 2 is read from samples 6 to 8 and written to
                // samples 8 to 11. RGBX64 requires the fourth to be 0xFFFF.
                dst[4 * x] = src[3 * x];
                dst[4 * x + 1] = src[3 * x + 1];
                dst[4 * x + 2] = src[3 * x + 2];
                dst[4 * x + 3] = 0xFFFF;
            }
        } else {
            for (int s = 0; s < width * 3; ++s)
                out[s] = Bit(in, s) ? 255 : 0; // a set bit is the channel lit
        }
        return;
    }
    if (depth == 16) {
        const auto *src = reinterpret_cast<const quint16 *>(in);
        auto *dst = reinterpret_cast<quint16 *>(out);
        for (int x = 0; x < width; ++x) {
            // Only this channel's sample is written, so the colours of the other frames stay; the
            // fourth sample gets the same value in each frame.
            dst[4 * x + channel] = src[x];
            dst[4 * x + 3] = 0xFFFF;
        }
    } else if (depth == 8) {
        // In the green frame (channel 1) pixel 4 goes to byte 13, between its red and blue.
        for (int x = 0; x < width; ++x)
            out[3 * x + channel] = in[x];
    } else {
        for (int x = 0; x < width; ++x)
            out[3 * x + channel] = Bit(in, x) ? 255 : 0;
    }
}

// The backends SANE loaded stay loaded after sane_exit. A backend that keeps memory past its
// exit then still owns it by name (the leak checker's list of system libraries can name it),
// and the next session finds the backend mapped already.
void KeepBackendsLoaded()
{
    dl_iterate_phdr(
        [](dl_phdr_info *info, size_t, void *) {
            // RTLD_NOLOAD loads nothing new and only finds a library already mapped; RTLD_NODELETE
            // marks it so that a later dlclose leaves it in place.
            if (info->dlpi_name && std::strstr(info->dlpi_name, "/sane/libsane-"))
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            // Zero lets the walk go on to the next library.
            return 0;
        },
        nullptr);
}

} // namespace

QString Scanner::Device::Label() const
{
    // Trimming removes the blank left by a missing vendor or model: no vendor, model "X1" and name
    // "test:0" give "X1 (test:0)".
    const QString title = QStringList{Vendor, Model}.join(QLatin1Char(' ')).trimmed();
    return title.isEmpty() ? Name : title + QStringLiteral(" (") + Name + QLatin1Char(')');
}

Scanner::Scanner() = default;

Scanner::~Scanner()
{
    // The order matters: the device is closed while SANE still runs, and the backends are marked
    // before sane_exit() could unload them.
    Close();
    if (Started) {
        KeepBackendsLoaded();
        sane_exit();
    }
}

bool Scanner::Init()
{
    // SANE is started once per object; after a failed start Started stays false, so the next call
    // tries again.
    if (Started)
        return true;
    SANE_Int version = 0;
    const SANE_Status status = sane_init(&version, nullptr);
    if (status != SANE_STATUS_GOOD) {
        ErrorText = StatusText(status);
        return false;
    }
    Started = true;
    return true;
}

QList<Scanner::Device> Scanner::Devices()
{
    QList<Device> devices;
    if (!Started)
        return devices;
    const SANE_Device **list = nullptr;
    // SANE_FALSE asks for network scanners as well as local ones.
    const SANE_Status status = sane_get_devices(&list, SANE_FALSE);
    if (status != SANE_STATUS_GOOD) {
        ErrorText = StatusText(status);
        return devices;
    }
    // The list ends with a null pointer and belongs to SANE, which may replace it at the next
    // query, so its texts are copied.
    for (int i = 0; list && list[i]; ++i) {
        const SANE_Device *d = list[i];
        devices.append({QString::fromLocal8Bit(d->name), QString::fromLocal8Bit(d->vendor),
                        QString::fromLocal8Bit(d->model), QString::fromLocal8Bit(d->type)});
    }
    return devices;
}

bool Scanner::Open(const QString &name)
{
    // The device in use is given up first, even if the new one then cannot be opened.
    Close();
    if (!Started && !Init())
        return false;
    SANE_Handle handle = nullptr;
    const SANE_Status status = sane_open(name.toLocal8Bit().constData(), &handle);
    if (status != SANE_STATUS_GOOD || !handle) {
        ErrorText = StatusText(status);
        return false;
    }
    Handle = handle;
    return true;
}

void Scanner::Close()
{
    if (Handle) {
        sane_close(AsHandle(Handle));
        // Clearing the handle makes a second Close() harmless and makes the option methods see no
        // device.
        Handle = nullptr;
    }
}

int Scanner::FindOption(const char *name) const
{
    if (!Handle)
        return -1;
    // Option 0 holds the number of options, so the search starts at 1; a null descriptor marks the
    // end.
    for (SANE_Int n = 1;; ++n) {
        const SANE_Option_Descriptor *option = sane_get_option_descriptor(AsHandle(Handle), n);
        if (!option)
            return -1;
        // An option that is inactive or cannot be set by software counts as absent, so the setters
        // skip it instead of failing.
        if (option->name && std::strcmp(option->name, name) == 0)
            return SANE_OPTION_IS_ACTIVE(option->cap) && SANE_OPTION_IS_SETTABLE(option->cap) ? n : -1;
    }
}

// Gives the resolutions to offer, in ascending order and without repeats. The list is empty when
// no device is open, the option cannot be set, or the device states neither a word list nor a
// range.
QList<int> Scanner::Resolutions() const
{
    QList<int> values;
    const int n = FindOption(SANE_NAME_SCAN_RESOLUTION);
    if (n < 0)
        return values;
    const SANE_Option_Descriptor *option = sane_get_option_descriptor(AsHandle(Handle), n);
    const bool fixed = option->type == SANE_TYPE_FIXED;
    // Fixed-point values are rounded to the nearest whole number, so 299.99 becomes 300 and not
    // 299.
    const auto dpi = [fixed](SANE_Word w) { return fixed ? int(SANE_UNFIX(w) + 0.5) : int(w); };
    if (option->constraint_type == SANE_CONSTRAINT_WORD_LIST && option->constraint.word_list) {
        const SANE_Word *words = option->constraint.word_list;
        // The first word of a SANE word list is its length; the values start at index 1.
        for (SANE_Word i = 1; i <= words[0]; ++i)
            values.append(dpi(words[i]));
    } else if (option->constraint_type == SANE_CONSTRAINT_RANGE && option->constraint.range) {
        const int low = std::max(1, dpi(option->constraint.range->min));
        const int high = dpi(option->constraint.range->max);
        // A range is offered as the usual steps inside it plus its two ends: 50 to 1000 gives 50,
        // 75, 100, 150, 200, 300, 600 and 1000.
        for (int common : {75, 100, 150, 200, 300, 600, 1200, 2400, 4800})
            if (common >= low && common <= high)
                values.append(common);
        if (values.isEmpty() || values.first() != low)
            values.prepend(low);
        if (values.last() != high)
            values.append(high);
    }
    std::sort(values.begin(), values.end());
    // Two fixed-point values can round to the same number; unique() removes only neighbours, hence
    // the sort before it.
    values.erase(std::unique(values.begin(), values.end()), values.end());
    return values;
}

bool Scanner::SetOption(const char *name, const void *value, bool isString)
{
    const int n = FindOption(name);
    if (n < 0)
        return true; // the device decides for itself
    const SANE_Option_Descriptor *option = sane_get_option_descriptor(AsHandle(Handle), n);
    // The backend works with option->size bytes, so the buffer has at least that many, and never
    // less than the one word copied below. It is a copy because SANE may write the value it really
    // used back into it.
    QByteArray buffer(std::max<int>(option->size, int(sizeof(SANE_Word))), '\0');
    if (isString) {
        const char *text = static_cast<const char *>(value);
        // The last byte is left at zero, so a text that is too long is cut but still terminated.
        std::strncpy(buffer.data(), text, size_t(buffer.size()) - 1);
    } else {
        std::memcpy(buffer.data(), value, sizeof(SANE_Word));
    }
    SANE_Int info = 0;
    const SANE_Status status = sane_control_option(AsHandle(Handle), n, SANE_ACTION_SET_VALUE, buffer.data(), &info);
    if (status != SANE_STATUS_GOOD) {
        ErrorText = StatusText(status);
        return false;
    }
    return true;
}

bool Scanner::SetMode(Mode mode)
{
    const int n = FindOption(SANE_NAME_SCAN_MODE);
    if (n < 0)
        return true;
    const SANE_Option_Descriptor *option = sane_get_option_descriptor(AsHandle(Handle), n);
    const char *wanted = mode == Mode::Color ? SANE_VALUE_SCAN_MODE_COLOR : SANE_VALUE_SCAN_MODE_GRAY;
    // devices spell their modes in their own ways: the listed one that names it, any case
    QByteArray chosen(wanted);
    // If no listed mode matches, SANE's standard name is sent, and a refusal by the device comes
    // back through SetOption().
    if (option->constraint_type == SANE_CONSTRAINT_STRING_LIST && option->constraint.string_list) {
        for (const SANE_String_Const *item = option->constraint.string_list; *item; ++item) {
            if (QByteArray(*item).compare(wanted, Qt::CaseInsensitive) == 0) {
                chosen = *item;
                break;
            }
        }
    }
    return SetOption(SANE_NAME_SCAN_MODE, chosen.constData(), true);
}

bool Scanner::SetResolution(int dpi)
{
    const int n = FindOption(SANE_NAME_SCAN_RESOLUTION);
    if (n < 0)
        return true;
    const SANE_Option_Descriptor *option = sane_get_option_descriptor(AsHandle(Handle), n);
    // A fixed-point option takes the value times 65536, so 300 dpi is sent as 19660800; an integer
    // option takes 300.
    const SANE_Word word = option->type == SANE_TYPE_FIXED ? SANE_FIX(double(dpi)) : SANE_Word(dpi);
    return SetOption(SANE_NAME_SCAN_RESOLUTION, &word, false);
}

void Scanner::Cancel()
{
    // The flag is set before SANE is told, so a read that ends because of the cancel is already
    // seen as cancelled. The progress callback may call this during Scan().
    CancelAsked = true;
    if (Handle)
        sane_cancel(AsHandle(Handle));
}

// Each frame is started, described and read to its end; a three-pass device sends one frame per
// colour, and all go into the same rows. The picture stays null unless the result is Ok.
Scanner::Result Scanner::Scan(QImage &picture, const std::function<void(qint64, qint64)> &progress)
{
    picture = QImage();
    ErrorText.clear();
    if (!Handle) {
        ErrorText = QStringLiteral("Nie wybrano urządzenia.");
        return Result::NoDevice;
    }
    // A cancel asked for before the scan began does not count against it.
    CancelAsked = false;
    SANE_Handle handle = AsHandle(Handle);
    // Ends the scan on the SANE side before returning. Once a cancel was asked for, whatever
    // status the device gives is reported as Cancelled, with no error text.
    const auto fail = [&](SANE_Status status) {
        sane_cancel(handle);
        if (status == SANE_STATUS_CANCELLED || CancelAsked)
            return Result::Cancelled;
        ErrorText = StatusText(status);
        return Result::Error;
    };

    std::unique_ptr<ScanRows> rows;
    int width = 0;
    int depth = 0;
    int height = 0;   // lines of the first frame
    bool colour = false;
    qint64 done = 0;
    std::vector<uchar> buffer(256 * 1024);
    std::vector<uchar> line;
    for (int frame = 0;; ++frame) {
        // Called again for each further frame, with no sane_cancel() in between, as that would end
        // the whole scan.
        SANE_Status status = sane_start(handle);
        if (status != SANE_STATUS_GOOD)
            return fail(status);
        // Asked after the start, since SANE promises exact values only then.
        SANE_Parameters p{};
        status = sane_get_parameters(handle, &p);
        if (status != SANE_STATUS_GOOD)
            return fail(status);
        if (p.pixels_per_line <= 0 || p.bytes_per_line <= 0 || (p.depth != 1 && p.depth != 8 && p.depth != 16)) {
            sane_cancel(handle);
            ErrorText = QStringLiteral("Nieobsługiwany format obrazu skanera.");
            return Result::Error;
        }
        int channel = -1;
        switch (p.format) {
        case SANE_FRAME_RED: channel = 0; break;
        case SANE_FRAME_GREEN: channel = 1; break;
        case SANE_FRAME_BLUE: channel = 2; break;
        default: break;
        }
        // A frame of a single colour counts as colour too, so the first pass already creates a
        // colour picture.
        const bool frameColour = p.format != SANE_FRAME_GRAY;
        // The fewest bytes a line of this width can have: 101 black-and-white pixels need 13, and
        // 100 RGB pixels of 8 bits need 300. Longer, padded lines are accepted; a shorter one
        // would make ConvertLine() read past its end.
        const int minBytes = p.depth == 1 ? (p.pixels_per_line * (p.format == SANE_FRAME_RGB ? 3 : 1) + 7) / 8
                                          : p.pixels_per_line * (p.format == SANE_FRAME_RGB ? 3 : 1) * (p.depth / 8);
        if (p.bytes_per_line < minBytes) {
            sane_cancel(handle);
            ErrorText = QStringLiteral("Nieobsługiwany format obrazu skanera.");
            return Result::Error;
        }
        if (!rows) {
            DeclaredWidth = p.pixels_per_line;
            DeclaredLines = p.lines;
            width = p.pixels_per_line;
            depth = p.depth;
            colour = frameColour;
            const QImage::Format format = colour ? (depth == 16 ? QImage::Format_RGBX64 : QImage::Format_RGB888)
                                                 : (depth == 16 ? QImage::Format_Grayscale16 : QImage::Format_Grayscale8);
            // a device that does not know the height starts with room for a few centimetres
            rows = std::make_unique<ScanRows>(width, p.lines > 0 ? p.lines : 512, format, channel >= 0);
        } else if (p.pixels_per_line != width || p.depth != depth || frameColour != colour) {
            // The rows were laid out for the first frame, so a later one of another width, depth
            // or kind would not fit them.
            sane_cancel(handle);
            ErrorText = QStringLiteral("Nieobsługiwany format obrazu skanera.");
            return Result::Error;
        }
        const int frames = channel >= 0 ? 3 : 1;
        // Covers all three passes when frames hold one colour: 100 lines of 300 bytes make 90000.
        // Zero tells the callback that the height is unknown.
        const qint64 total = p.lines > 0 ? qint64(p.bytes_per_line) * p.lines * frames : 0;

        const int bpl = p.bytes_per_line;
        // Holds the start of a line that one read cuts off until the next read brings the rest.
        line.assign(size_t(bpl), 0);
        size_t fill = 0;
        int y = 0;
        // False means only that memory ran out. If the first frame gave 1000 lines and the second
        // sends 1010, the last 10 are dropped and still count as handled.
        const auto emitLine = [&](const uchar *data) {
            // later frames of a three-pass scan fill the lines the first one gave
            if (frame > 0 && y >= height)
                return true;
            uchar *row = rows->Row(y);
            if (!row)
                return false;
            ConvertLine(data, row, width, depth, colour, channel);
            ++y;
            return true;
        };
        for (;;) {
            SANE_Int length = 0;
            status = sane_read(handle, buffer.data(), SANE_Int(buffer.size()), &length);
            // The end of the data ends this frame only; whether another follows is decided after
            // the loop.
            if (status == SANE_STATUS_EOF)
                break;
            if (status != SANE_STATUS_GOOD)
                return fail(status);
            // A device may still deliver good data after a cancel, so the flag is checked as well
            // as the status.
            if (CancelAsked)
                return fail(SANE_STATUS_CANCELLED);
            const uchar *data = buffer.data();
            size_t left = size_t(std::max(0, length));
            done += qint64(left);
            while (left > 0) {
                // Whole lines are converted straight from the read buffer as long as no partial
                // line is waiting. With 300-byte lines, a read of 1000 bytes gives three lines at
                // once and leaves 100 bytes in line; the next read first adds the missing 200.
                if (fill == 0 && left >= size_t(bpl)) {
                    if (!emitLine(data)) {
                        sane_cancel(handle);
                        ErrorText = QStringLiteral("Za mało pamięci na obraz skanera.");
                        return Result::Error;
                    }
                    data += bpl;
                    left -= size_t(bpl);
                    continue;
                }
                const size_t take = std::min(left, size_t(bpl) - fill);
                std::memcpy(line.data() + fill, data, take);
                fill += take;
                data += take;
                left -= take;
                if (fill == size_t(bpl)) {
                    if (!emitLine(line.data())) {
                        sane_cancel(handle);
                        ErrorText = QStringLiteral("Za mało pamięci na obraz skanera.");
                        return Result::Error;
                    }
                    fill = 0;
                }
            }
            if (progress)
                progress(done, total);
        }
        // Only complete lines are counted; bytes of an unfinished last line are dropped. The first
        // frame fixes the height of the picture.
        if (frame == 0)
            height = y;
        if (p.last_frame)
            break;
    }
    // SANE needs this after a complete scan too, to make the device ready for the next one.
    sane_cancel(handle);
    // A cancel during the last progress call still discards the picture, though all its lines have
    // arrived.
    if (CancelAsked)
        return Result::Cancelled;
    picture = rows ? rows->Take(height) : QImage();
    if (picture.isNull()) {
        // A height of zero means that no whole line came; otherwise the picture itself could not
        // be made.
        ErrorText = height <= 0 ? QStringLiteral("Skaner nie przesłał obrazu.") : QStringLiteral("Za mało pamięci na obraz skanera.");
        return Result::Error;
    }
    return Result::Ok;
}
