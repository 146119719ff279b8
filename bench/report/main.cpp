// bench-report: the processor time to make the PDF report of a 2,000-register description,
// beside the time the read of that device's screens takes against the simulated device (what
// brevlo-cli read does), as a ratio. Prints figures; not a timed test.
//
// Usage: bench-report [REGISTERS [SCREEN]]   (default 2000 registers, 50 to a screen)

#include "SyntheticDescription.h"

#include "communication/Ccommunicationcontroller.h"
#include "communication/ScreenReading.h"
#include "description/ModbusRTUParameters.h"
#include "description/PhysicalRegister.h"
#include "foundation/Cconfigurationcontroller.h"
#include "interface/Cdescriptionscontroller.h"
#include "logic/Cregisterslogiccontroller.h"
#include "records/ConfigurationReport.h"
#include "sim/SimulatedDevice.h"
#include "sim/SimulatorServer.h"

#include <QGuiApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <thread>

namespace {

namespace Logic = Cregisterslogiccontroller;

double ProcessorSeconds(std::clock_t since) {
    return double(std::clock() - since) / CLOCKS_PER_SEC;
}

double WallSeconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The register-logic benchmark's description, given a name and Modbus read and write commands
// (block reads allowed) so that it can be read from the simulated device.
Device ReadableDevice(int registerCount) {
    const Device synthetic = SyntheticDescription::Build(registerCount);
    std::vector<ProtocolParametersPtr> protocols{
        std::make_shared<ModbusRTUParameters>(3, 6, true, false)};
    const DeviceRegisters& registers = synthetic.GetRegisters();
    return Device(synthetic.GetIdentification(),
                  About(QStringLiteral("SYN-%1").arg(registerCount),
                        QStringLiteral("Synthetic transmitter"), QString()),
                  synthetic.GetDefaultPassword(),
                  DeviceRegisters(registers.GetRegisters(), registers.GetIdentification(),
                                  registers.GetCommunication(), registers.GetProtection()),
                  Communication({}, protocols, {}));
}

// Every register of the description on a screen, screenSize to a screen, ten screens to a
// category.
InterfaceStructure EveryRegister(const Device& device, int screenSize) {
    std::vector<Category> categories;
    std::vector<InterfaceScreen> screens;
    RegisterIdentifications screen;
    auto closeScreen = [&] {
        const QString name = QStringLiteral("Screen %1").arg(screens.size() + 1);
        screens.emplace_back(ScreenInformation(name, name, QString()), screen);
        screen.clear();
    };
    auto closeCategory = [&] {
        const QString name = QStringLiteral("Category %1").arg(categories.size() + 1);
        categories.emplace_back(CategoryInformation(name, name, QString()), screens);
        screens.clear();
    };
    for (const RegisterPtr& item : device.GetRegisters().GetRegisters()) {
        screen.emplace_back(item->GetInformation()->GetUniqueIdentifier());
        if (static_cast<int>(screen.size()) == screenSize)
            closeScreen();
        if (screens.size() == 10)
            closeCategory();
    }
    if (!screen.empty())
        closeScreen();
    if (!screens.empty())
        closeCategory();
    return InterfaceStructure(std::move(categories),
                              InterfaceIdentification(2, device.GetIdentification()), {}, {});
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    const int registerCount = argc > 1 ? std::max(100, std::atoi(argv[1])) : 2000;
    const int screenSize = argc > 2 ? std::max(1, std::atoi(argv[2])) : 50;

    const Device device = ReadableDevice(registerCount);
    const InterfaceStructure interface = EveryRegister(device, screenSize);
    Cdescriptionscontroller::PairDescriptions({device}, {interface});
    Cconfigurationcontroller::SetCurrentDevice(device);

    // The simulated device holds the values the register-logic benchmark stores.
    SimulatedDevice simulated(1);
    SimulatorServer server(simulated);
    QString error;
    if (!server.Open(&error)) {
        std::printf("the simulated device does not start: %s\n", qPrintable(error));
        return 2;
    }
    SyntheticDescription::StoreValues(registerCount);
    for (const RegisterPtr& item : device.GetRegisters().GetRegisters())
        if (const auto* physical = dynamic_cast<const PhysicalRegister*>(item.get())) {
            const QString& identifier = item->GetInformation()->GetUniqueIdentifier();
            simulated.SetRegister(physical->GetPhysicalInformation().GetAddress(),
                                  static_cast<uint16_t>(Logic::GetCachedValue(identifier)));
        }
    Logic::ClearCachedValues();
    std::thread serving([&server] { server.Serve(); });

    ConnectionSettings settings = Cconfigurationcontroller::GetConnectionSettings();
    settings.portName = server.PortPath();
    settings.baudIndex = 7; // 115200 bit/s; the pseudo-terminal does not pace
    settings.parityIndex = 2;
    settings.stopBits = 1;
    settings.slaveAddress = 1;
    settings.timeout = 300;
    Cconfigurationcontroller::SetConnectionSettings(settings);

    std::printf("%d registers in %zu categories, %d to a screen, simulated device on a "
                "pseudo-terminal:\n",
                registerCount, interface.GetCategories().size(), screenSize);

    // What brevlo-cli read does: every screen read and its display texts made.
    int shown = 0;
    const auto readWall = std::chrono::steady_clock::now();
    const std::clock_t readCpu = std::clock();
    for (const Category& category : interface.GetCategories())
        for (const InterfaceScreen& screen : category.GetScreens()) {
            const ScreenReading::Screen read = ScreenReading::ReadScreen(screen.GetRegisters());
            try {
                shown += static_cast<int>(ScreenReading::DisplayRows(read.shown).size());
            } catch (const std::exception&) {
            }
        }
    const double readSeconds = WallSeconds(readWall);
    const double readProcessor = ProcessorSeconds(readCpu);
    std::printf("  read of every screen: %8.3f s wall, %8.3f s processor (%d rows)\n", readSeconds,
                readProcessor, shown);

    // The report of the same device, its values read: building the document and laying out the
    // PDF. The first round warms the font cache; the best of the others counts.
    double best = 1e9;
    double bestBuild = 0;
    int pages = 0;
    qsizetype bytes = 0;
    ConfigurationReport::Document document;
    for (int round = 0; round < 4; ++round) {
        const std::clock_t since = std::clock();
        document = ConfigurationReport::Build();
        const double built = ProcessorSeconds(since);
        const QByteArray pdf = ConfigurationReport::Pdf(document);
        const double seconds = ProcessorSeconds(since);
        if (round > 0 && seconds < best) {
            best = seconds;
            bestBuild = built;
        }
        bytes = pdf.size();
        pages = static_cast<int>(pdf.count("/Type /Page\n") + pdf.count("/Type /Page "));
    }
    int rows = 0;
    for (const ConfigurationReport::Screen& screen : document.screens)
        rows += static_cast<int>(screen.parameters.size());
    std::printf("  PDF report:           %8.3f s processor (%d rows, %d not read, %lld bytes%s)\n",
                best, rows, document.notRead, static_cast<long long>(bytes),
                pages > 0 ? qPrintable(QStringLiteral(", %1 pages").arg(pages)) : "");
    std::printf("    of which the document (display texts): %.3f s, the PDF layout: %.3f s\n",
                bestBuild, best - bestBuild);
    std::printf("  ratio: the report takes %.2f times the read's wall time (target: the PDF well "
                "under 1 s)\n",
                best / readSeconds);

    server.Stop();
    serving.join();
    Ccommunicationcontroller::ResetForTests(); // the port closed before the server goes
    return best < 1.0 ? 0 : 1;
}
