#pragma once

namespace gridora::shell {

// Sets a run-state flag for the lifetime of the guard and gives it back its old value
// however the scope ends, by return or by exception.
class ScopedFlag
{
public:
    explicit ScopedFlag(bool& flag, bool value = true) : flag(flag), before(flag) { flag = value; }
    ~ScopedFlag() { flag = before; }
    ScopedFlag(const ScopedFlag&) = delete;
    ScopedFlag& operator=(const ScopedFlag&) = delete;

private:
    bool& flag;
    bool before;
};

} // namespace gridora::shell
