/*
 * Holds the names of a virtual register. It adds nothing to RegisterInformation and inherits its
 * constructors.
 */
#pragma once

#include "description/RegisterInformation.h"

class VirtualInformation : public RegisterInformation {
public:
    using RegisterInformation::RegisterInformation;
    VirtualInformation() = default;
};
