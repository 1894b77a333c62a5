#pragma once
// Root reads and writes every file whatever its permissions. For as long as an OwnerRights lives,
// the calling thread checks them as an ordinary owner would (its capabilities to override them
// are set aside, and given back at the end), so a file of mode 000 is one it cannot read. Outside
// root it changes nothing.

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

class OwnerRights
{
public:
    OwnerRights()
    {
        if (::syscall(SYS_capget, &header_, saved_) != 0)
            return;
        __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        active_ = ::syscall(SYS_capset, &header_, reduced) == 0;
    }
    ~OwnerRights()
    {
        if (active_)
            ::syscall(SYS_capset, &header_, saved_);
    }
    OwnerRights(const OwnerRights &) = delete;
    OwnerRights &operator=(const OwnerRights &) = delete;

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2] = {};
    bool active_ = false;
};
