// Calls that must come back: a test of a call that could wait for ever (a
// stop, a clean-up, a call made from inside a callback) fails instead of
// hanging. A call that does not come back holds threads the clean-up would
// wait for, so the program ends with the failure instead of waiting for it.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>

namespace korval_test {

// Generous: it only keeps a broken build from hanging.
constexpr int kMustReturnSeconds = 30;

[[noreturn]] inline void failHung(const std::string &what)
{
    ADD_FAILURE() << what << " has not returned after " << kMustReturnSeconds << " s";
    std::fflush(stdout);
    std::_Exit(1);
}

// Runs fn on a thread of its own and waits for it to return.
inline void mustReturn(const std::string &what, std::function<void()> fn)
{
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> returned = done->get_future();
    std::thread([fn = std::move(fn), done] {
        fn();
        done->set_value();
    }).detach();
    if (returned.wait_for(std::chrono::seconds(kMustReturnSeconds)) != std::future_status::ready) {
        failHung(what);
    }
}

}  // namespace korval_test
