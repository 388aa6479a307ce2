// A chart-service job that produces a T: its result, or the exception it threw, reaches the
// completion as a future on the worker thread.
#pragma once

#include "chartservices/BaseCall.h"

#include <exception>
#include <functional>
#include <future>
#include <utility>

namespace apis {

template <typename T>
class APICall : public BaseCall {
public:
    using Function = std::function<T()>;
    using Completion = std::function<void(std::future<T>)>;

    explicit APICall(Function function) : function(std::move(function)) {}

    // Set by the creator before the job is submitted, never after.
    void setCompletion(Completion onDone) { completion = std::move(onDone); }

    void exec() override {
        try {
            result.set_value(function());
        } catch (...) {
            result.set_exception(std::current_exception());
        }
        if (completion) {
            completion(result.get_future());
        }
    }

    ~APICall() override = default;

private:
    std::promise<T> result;
    Function function;
    Completion completion;
};

} // namespace apis
