#pragma once

// The system's low-memory notices on Linux, raised as the app lifecycle's
// memory pressure: the desktop portal's low-memory warning and the kernel's
// memory stall trigger (a tenth of a second of stalls within two seconds).

#include <QObject>
#include <QString>

class QSocketNotifier;

namespace quorvinel {

class MemoryPressureWatch : public QObject {
    Q_OBJECT
public:
    // The process-wide watch, started on first use.
    static MemoryPressureWatch* start();

    // `stallFile`: the kernel's pressure file; empty for none.
    explicit MemoryPressureWatch(const QString& stallFile, QObject* parent = nullptr);
    ~MemoryPressureWatch() override;

    // The kernel's trigger as written to the pressure file.
    static QByteArray stallTrigger();
    bool watchesStalls() const { return stallFd_ >= 0; }

signals:
    void pressure();

public slots:
    // The portal's warning; 50 low, 100 medium, 255 critical.
    void onLowMemoryWarning(uchar level);

private:
    void watchStalls(const QString& stallFile);
    void onStall();

    int stallFd_ = -1;
    QSocketNotifier* stallNotifier_ = nullptr;
};

}  // namespace quorvinel
