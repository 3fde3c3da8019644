#pragma once
// Root writes files whatever their permission bits say. While one of these lives, the calling
// thread goes without the capabilities that let it (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH): a
// file or folder made read-only is read-only to it, as to an operator's account. Under another
// user nothing changes. The other threads keep theirs: capabilities are per thread.
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

class WithoutFileOverride {
  public:
    WithoutFileOverride() { active_ = set(false); }
    ~WithoutFileOverride() {
        if (active_) set(true);
    }
    WithoutFileOverride(const WithoutFileOverride&) = delete;
    WithoutFileOverride& operator=(const WithoutFileOverride&) = delete;

  private:
    static bool set(bool overriding) {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct data[2]{};
        if (::syscall(SYS_capget, &header, data) != 0) return false;
        const __u32 mask = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);
        if (!overriding && !(data[0].effective & mask)) return false;  // nothing to give up
        data[0].effective =
            overriding ? data[0].effective | (data[0].permitted & mask) : data[0].effective & ~mask;
        return ::syscall(SYS_capset, &header, data) == 0;
    }
    bool active_ = false;
};
