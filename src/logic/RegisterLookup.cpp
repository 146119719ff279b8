/*
 * Looks up registers of the current device either directly (Literal) or through a cached
 * RegisterIndex (Indexed, the default). way and currentIndex are file-level state shared by every
 * caller. The cache is rebuilt whenever the current device's register list is at a different
 * address, and Forget drops it. Indexed look-ups return a shared blank register instead of null.
 */
#include "logic/RegisterLookup.h"

#include "foundation/Cconfigurationcontroller.h"
#include "logic/RegisterIndex.h"

namespace {

RegisterLookup::Way way = RegisterLookup::Way::Indexed;
std::shared_ptr<const RegisterIndex> currentIndex;

} // namespace

namespace RegisterLookup {

void SetWay(Way newWay) {
    way = newWay;
}

Way GetWay() {
    return way;
}

// The returned shared_ptr keeps an index alive for its holder even after the cache has been
// replaced.
std::shared_ptr<const RegisterIndex> CurrentIndex() {
    Device device = Cconfigurationcontroller::GetCurrentDevice();
    // The index keeps its device's register list alive, so an equal address means the same
    // description.
    if (!currentIndex || currentIndex->GetRegisterList() != &device.GetRegisters().GetRegisters())
        currentIndex = std::make_shared<const RegisterIndex>(std::move(device));
    return currentIndex;
}

namespace {

RegisterPtr FoundOrBlank(const RegisterPtr& found) {
    // One blank register is made on first use and returned for every miss, so all misses get the
    // same object.
    static const RegisterPtr blank = std::make_shared<Register>();
    return found ? found : blank;
}

} // namespace

RegisterPtr FindRegister(const QString& identifier) {
    if (way == Way::Literal)
        return Cconfigurationcontroller::GetCurrentDevice().FindRegister(identifier);
    return FoundOrBlank(CurrentIndex()->Find(identifier));
}

RegisterPtr FindPhysicalRegister(std::uint16_t address) {
    if (way == Way::Literal)
        return Cconfigurationcontroller::GetCurrentDevice().FindPhysicalRegister(address);
    return FoundOrBlank(CurrentIndex()->FindPhysical(address));
}

// The next CurrentIndex call builds a new index.
void Forget() {
    currentIndex.reset();
}

} // namespace RegisterLookup
