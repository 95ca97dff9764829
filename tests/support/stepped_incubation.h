#pragma once

#include <QQmlIncubationController>

#include <atomic>

namespace quorvinel::test {

// An incubation controller the test drives: the engine builds asynchronous
// views only when a step is asked for, as a window does between its frames.
class SteppedIncubation : public QQmlIncubationController {
public:
    // One slice of building, about as long as a window gives between frames.
    void step(int milliseconds = 1) { incubateFor(milliseconds); }
    // The least the engine does in a slice, however fast the machine: one
    // object made or one of its bindings or completions run.
    void stepOnce() {
        std::atomic<bool> more{false};
        incubateWhile(&more);
    }
    // Steps until nothing is left to build; false if `limit` steps did not do.
    bool finish(int limit = 100000) {
        for (int n = 0; n < limit && incubatingObjectCount() > 0; ++n) step();
        return incubatingObjectCount() == 0;
    }
    // How many incubations have begun: one made inside another counts as
    // its own whether the engine holds the outer one for it or starts it
    // once the outer one is done.
    int begun() const { return begun_; }

protected:
    void incubatingObjectCountChanged(int count) override {
        if (count > last_) begun_ += count - last_;
        last_ = count;
    }

private:
    int begun_ = 0;
    int last_ = 0;
};

}  // namespace quorvinel::test
