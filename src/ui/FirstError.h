#pragma once

#include <exception>
#include <utility>

// Runs the steps of an operation that must all be done even when one of them raises an error
// (a page built whole, a page left whole, a grid filled with every row), and raises the first
// error again once they have run, so that it is shown once.
class FirstError {
public:
    template <typename Step> void Run(Step&& step) {
        try {
            std::forward<Step>(step)();
        } catch (...) {
            if (!first)
                first = std::current_exception();
        }
    }

    [[nodiscard]] bool Raised() const { return static_cast<bool>(first); }

    void Rethrow() {
        if (first)
            std::rethrow_exception(std::exchange(first, nullptr));
    }

private:
    std::exception_ptr first;
};
