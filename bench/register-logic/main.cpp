// bench-register-logic: the time the register logic takes to show one screen of a large
// description, the literal way (every evaluation defines one variable per register of the
// description, every look-up walks the register list) against the shipped way (look-ups built
// once per device, only the variables a text uses), in the same run; and a check that both
// ways give identical texts, values and failures for every register of the shipped sample
// descriptions and of synthetic ones. Prints figures; exits 1 only when the ways differ.
//
// Usage: bench-register-logic [REGISTERS [SCREEN]]   (default 2000 registers, 50 on screen)

#include "Observation.h"
#include "ScreenDisplay.h"
#include "SyntheticDescription.h"

#include "description/Cdevicedescriptioncontroller.h"
#include "description/PhysicalRegister.h"
#include "foundation/Cconfigurationcontroller.h"
#include "logic/Cregisterslogiccontroller.h"
#include "logic/RegisterLookup.h"

#include <QCoreApplication>
#include <cstdio>
#include <ctime>
#include <exception>

namespace {

using RegisterLookup::Way;

struct Comparison {
    int registers = 0;
    int differences = 0;
};

QStringList ObserveIn(Way way, const Device& device, const std::function<void()>& fill,
                      Observation::Depth depth) {
    RegisterLookup::SetWay(way);
    QStringList lines = Observation::Observe(device, fill, depth);
    RegisterLookup::SetWay(Way::Indexed);
    return lines;
}

void Compare(const QString& name, const Device& device, const std::function<void()>& fill,
             Comparison& total, Observation::Depth depth = Observation::Depth::Everything) {
    const QStringList literal = ObserveIn(Way::Literal, device, fill, depth);
    const QStringList shipped = ObserveIn(Way::Indexed, device, fill, depth);
    int differences = literal.size() == shipped.size() ? 0 : 1;
    for (int i = 0; i < std::min(literal.size(), shipped.size()); ++i)
        if (literal[i] != shipped[i]) {
            if (differences < 5)
                std::printf("  DIFFERENT in %s:\n    literal: %s\n    shipped: %s\n",
                            qPrintable(name), qPrintable(literal[i]), qPrintable(shipped[i]));
            ++differences;
        }
    total.registers += int(device.GetRegisters().GetRegisters().size());
    total.differences += differences;
    std::printf("  %-34s %5zu registers, %6lld observations: %s\n", qPrintable(name),
                device.GetRegisters().GetRegisters().size(), static_cast<long long>(literal.size()),
                differences ? "DIFFERENT" : "identical");
}

// Small values in every physical register, different per position.
std::function<void()> SmallValues(const Device& device) {
    return [device] {
        int position = 0;
        for (const RegisterPtr& reg : device.GetRegisters().GetRegisters()) {
            if (dynamic_cast<const PhysicalRegister*>(reg.get()))
                Cregisterslogiccontroller::SetCachedValue(reg->GetUniqueIdentifier(),
                                                          (position * 7) % 11);
            ++position;
        }
    };
}

double ProcessorSeconds(std::clock_t since) {
    return double(std::clock() - since) / CLOCKS_PER_SEC;
}

// Shows the screen again and again for at least the given processor time (the machine may be
// shared, so wall time would measure the neighbours too); seconds per screen.
double TimeScreens(Way way, const RegisterIdentifications& screen, double minimumSeconds,
                   QString& shown, int& rounds) {
    RegisterLookup::SetWay(way);
    rounds = 0;
    const std::clock_t start = std::clock();
    double elapsed = 0;
    do {
        shown = ScreenDisplay::Show(screen);
        ++rounds;
        elapsed = ProcessorSeconds(start);
    } while (elapsed < minimumSeconds);
    RegisterLookup::SetWay(Way::Indexed);
    return elapsed / rounds;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    std::setvbuf(stdout, nullptr, _IONBF, 0); // show progress on a slow machine
    const int registerCount = argc > 1 ? std::max(100, std::atoi(argv[1])) : 2000;
    const int screenSize = argc > 2 ? std::max(1, std::atoi(argv[2])) : 50;
    const Device synthetic = SyntheticDescription::Build(registerCount);
    Comparison comparison;

    const RegisterIdentifications screen = SyntheticDescription::Screen(registerCount, screenSize);
    Cconfigurationcontroller::SetCurrentDevice(synthetic);
    SyntheticDescription::StoreValues(registerCount);
    std::printf("Showing a screen of %d registers of a %d-register description (no I/O):\n",
                screenSize, registerCount);
    QString literalShown, shippedShown;
    int literalRounds = 0, shippedRounds = 0;
    const double literal = TimeScreens(Way::Literal, screen, 3.0, literalShown, literalRounds);
    std::printf("  literal way: %10.3f ms per screen (%d rounds)\n", literal * 1000, literalRounds);
    const double shipped = TimeScreens(Way::Indexed, screen, 3.0, shippedShown, shippedRounds);
    std::printf("  shipped way: %10.3f ms per screen (%d rounds)\n", shipped * 1000, shippedRounds);
    const bool sameScreen = literalShown == shippedShown;
    if (!sameScreen)
        ++comparison.differences;
    std::printf("  screens shown identically: %s\n", sameScreen ? "yes" : "NO");
    std::printf("  ratio: shipped way %.1f times faster (target: at least 20)\n",
                literal / shipped);

    std::printf("\nIdentical behaviour, literal way against shipped way:\n");
    try {
        for (const Device& device : Cdevicedescriptioncontroller::LoadDeviceDescriptions()) {
            const QString name = QStringLiteral("sample ") + device.GetAbout().GetProductName();
            Compare(name + QStringLiteral(", no values"), device, nullptr, comparison);
            Compare(name + QStringLiteral(", values"), device, SmallValues(device), comparison);
        }
    } catch (const std::exception& error) {
        std::printf("  the sample descriptions do not load: %s\n", error.what());
        ++comparison.differences;
    }
    const Device tricky = SyntheticDescription::Tricky();
    Compare(QStringLiteral("letter case, predefined names"), tricky, SmallValues(tricky),
            comparison);
    Compare(QStringLiteral("identifier that is no name"), SyntheticDescription::Unnameable(),
            nullptr, comparison);
    // Everything about every register of a smaller description of the same make; the texts
    // and values of every register of the large one (the literal way cannot afford more).
    const int smallCount = std::min(registerCount, 200);
    const Device small = SyntheticDescription::Build(smallCount);
    Compare(
        QStringLiteral("synthetic %1, values").arg(smallCount), small,
        [smallCount] { SyntheticDescription::StoreValues(smallCount); }, comparison);
    Compare(QStringLiteral("synthetic %1, no values").arg(smallCount), small, nullptr, comparison);
    Compare(
        QStringLiteral("synthetic %1, values, texts").arg(registerCount), synthetic,
        [registerCount] { SyntheticDescription::StoreValues(registerCount); }, comparison,
        Observation::Depth::Texts);

    std::printf("\n%d registers compared, %s\n", comparison.registers,
                comparison.differences ? "DIFFERENCES FOUND" : "no differences");
    return comparison.differences ? 1 : 0;
}
