#pragma once

#include <QAnimationDriver>
#include <QCoreApplication>

namespace quorvinel::test {

// Animation time moved by the test alone: while it lives, every Qt and QML
// animation advances only by step().
class SteppedAnimationDriver : public QAnimationDriver {
public:
    SteppedAnimationDriver() { install(); }
    ~SteppedAnimationDriver() override { uninstall(); }
    SteppedAnimationDriver(const SteppedAnimationDriver&) = delete;
    SteppedAnimationDriver& operator=(const SteppedAnimationDriver&) = delete;

    // Animations started since the last step join the timer first.
    void step(qint64 ms) {
        QCoreApplication::processEvents();
        advance();
        elapsed_ += ms;
        advance();
    }
    qint64 elapsed() const override { return elapsed_; }

private:
    qint64 elapsed_ = 0;
};

}  // namespace quorvinel::test
