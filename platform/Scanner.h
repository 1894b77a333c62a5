#pragma once
// Scanners through SANE: the devices SANE finds, one device opened with its colour mode and
// resolution, and one scan read into a picture. One Scanner is one SANE session (sane_init in
// Init, sane_exit when it is destroyed); SANE allows one session per process at a time.
//
// Scan() may run on a worker thread while the window that started it stays responsive;
// Cancel() is the one call that may come from another thread while Scan() runs.

#include <QImage>
#include <QList>
#include <QString>

#include <atomic>
#include <functional>

class Scanner
{
public:
    enum class Result { Ok, Cancelled, NoDevice, Error };
    enum class Mode { Color, Gray };

    struct Device
    {
        QString Name;   // what Open takes ("test:0")
        QString Vendor;
        QString Model;
        QString Type;
        // "Vendor Model (name)" for a device list
        QString Label() const;
    };

    Scanner();
    ~Scanner();
    Scanner(const Scanner &) = delete;
    Scanner &operator=(const Scanner &) = delete;

    // Starts SANE; false (ErrorText set) when it cannot be started.
    bool Init();
    bool Initialised() const { return Started; }
    // Every device SANE finds, local and on the network.
    QList<Device> Devices();

    // Opens a device (closing one opened before); false with ErrorText.
    bool Open(const QString &name);
    void Close();
    bool IsOpen() const { return Handle != nullptr; }
    // The resolutions the open device offers, in dpi, ascending; a range is given in steps of
    // at most a dozen sensible values. Empty when the device has no resolution option.
    QList<int> Resolutions() const;
    // Sets the colour mode and the resolution where the device has those options; what the
    // device does not have is left to it. False with ErrorText when the device refuses.
    bool SetMode(Mode mode);
    bool SetResolution(int dpi);

    // One scan of the open device into picture: grey frames give an 8- or 16-bit grey picture,
    // colour frames (one RGB frame or three frames red, green and blue) an RGB picture with 8
    // or 16 bits a channel. At depth 1 a set bit is black. A device that does not know the
    // height in advance (a hand scanner) gives as many lines as it sends. progress gets the
    // bytes read and the bytes expected (0 when unknown); it is called on the scanning thread.
    Result Scan(QImage &picture, const std::function<void(qint64 done, qint64 total)> &progress = {});
    // Asks the running scan to stop (sane_cancel); Scan() then returns Cancelled.
    void Cancel();

    // What the device said of the last scan's first frame before sending it: pixels a line and
    // lines (-1 when it does not know the height).
    int DeclaredWidth = 0;
    int DeclaredLines = 0;
    // SANE's status text of the last failure, or our own words where SANE gave none.
    QString ErrorText;

private:
    bool SetOption(const char *name, const void *value, bool isString);
    int FindOption(const char *name) const;

    void *Handle = nullptr; // SANE_Handle
    bool Started = false;
    std::atomic<bool> CancelAsked{false};
};
