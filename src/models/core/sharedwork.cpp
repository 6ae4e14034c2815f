#include "models/core/sharedwork.h"

#include <algorithm>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

namespace sunwarden {

void shareWork(std::size_t count, std::size_t minimumEach, const std::function<void(std::size_t)> &work)
{
    constexpr std::size_t kMostThreads = 4;
    const std::size_t cores = std::max<std::size_t>(std::thread::hardware_concurrency(), 1);
    const std::size_t threads =
        std::clamp<std::size_t>(count / std::max<std::size_t>(minimumEach, 1), 1, std::min(cores, kMostThreads));
    const auto run = [&](std::size_t part) {
        for (std::size_t i = count * part / threads; i < count * (part + 1) / threads; ++i)
            work(i);
    };
    if (threads == 1) {
        run(0);
        return;
    }
    std::vector<std::exception_ptr> errors(threads);
    std::vector<std::thread> helpers;
    std::vector<std::size_t> leftOver;  // parts no thread could be started for
    helpers.reserve(threads - 1);
    for (std::size_t part = 1; part < threads; ++part) {
        try {
            helpers.emplace_back([&, part] {
                try {
                    run(part);
                } catch (...) {
                    errors[part] = std::current_exception();
                }
            });
        } catch (const std::system_error &) {
            leftOver.push_back(part);
        }
    }
    try {
        run(0);
        for (std::size_t part : leftOver)
            run(part);
    } catch (...) {
        errors[0] = std::current_exception();
    }
    for (std::thread &t : helpers)
        t.join();
    for (const std::exception_ptr &e : errors)
        if (e)
            std::rethrow_exception(e);
}

}  // namespace sunwarden
