// A job for the chart service's worker thread.
#pragma once

namespace apis {

class BaseCall {
public:
    virtual void exec() = 0;
    virtual ~BaseCall() = default;
};

} // namespace apis
