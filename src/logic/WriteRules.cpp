// The rules a description attaches to writing a register.

#include "logic/Cregisterslogiccontroller.h"

#include "description/AddressInterval.h"
#include "description/RegistersList.h"
#include "description/RequestUserConfirmation.h"
#include "foundation/Ctranslationcontroller.h"
#include "logic/RegisterLookup.h"
#include "logic/WriteConfirmation.h"

#include <algorithm>
#include <limits>

namespace Cregisterslogiccontroller {

bool ConfirmBeforeWrite(const QString& identifier) {
    // Held here: a register that is not found exists only as long as this pointer.
    const RegisterPtr reg = FindRegister(identifier);
    const auto* confirmation = dynamic_cast<const RequestUserConfirmation*>(
        reg->GetSpecialDependency().GetBeforeWriteRule().get());
    if (!confirmation)
        return true;
    return WriteConfirmation::Ask(
        Ctranslationcontroller::TranslateText(confirmation->GetMessage()));
}

bool ApplyAfterWrite(const QString& identifier) {
    const RegisterPtr reg = FindRegister(identifier);
    const AfterWriteRule* rule = reg->GetSpecialDependency().GetAfterWriteRule().get();
    if (const auto* registers = dynamic_cast<const RegistersList*>(rule)) {
        for (const QString& named : registers->GetIdentifiers())
            SetCachedValue(named, NoValue);
    } else if (const auto* interval = dynamic_cast<const AddressInterval*>(rule)) {
        // Only addresses 0 to 65535 exist; one outside them names no register (it must not
        // wrap around onto a register at a low address).
        const qint64 first = std::max<qint64>(interval->GetFirstAddress(), 0);
        const qint64 last =
            std::min<qint64>(interval->GetLastAddress(), std::numeric_limits<std::uint16_t>::max());
        for (qint64 address = first; address <= last; ++address) {
            const RegisterPtr found =
                RegisterLookup::FindPhysicalRegister(static_cast<std::uint16_t>(address));
            if (found->GetInformation())
                SetCachedValue(found->GetUniqueIdentifier(), NoValue);
        }
    }
    return true;
}

} // namespace Cregisterslogiccontroller
