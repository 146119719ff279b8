/*
 * Checks every description by showing each of its registers the way a page would, and collects
 * every exception as a Failure instead of stopping. Check pairs the devices with the selected
 * description files by index. CheckDevice makes each device current, gives every physical register
 * the value 0, tries one evaluation, and then runs ShowRegister on each register. ReportText and
 * AddToJson turn the collected failures into text or into JSON.
 */
#include "DisplayCheck.h"

#include "description/Cdevicedescriptioncontroller.h"
#include "description/PhysicalRegister.h"
#include "foundation/ApplicationError.h"
#include "foundation/Cconfigurationcontroller.h"
#include "logic/Cregisterslogiccontroller.h"

#include <QFileInfo>
#include <QJsonArray>
#include <exception>

namespace DisplayCheck {

namespace {

namespace Logic = Cregisterslogiccontroller;

QString ErrorText(const std::exception& error) {
    return QString::fromUtf8(error.what());
}

// The steps of showing one register on a page, in the page's order.
void ShowRegister(const QString& identifier) {
    // Composing runs first so that the part check below sees the cached values. The calls after it
    // keep the page's order, and their results are discarded: only a thrown exception counts.
    Logic::ComposeVirtualValue(identifier);
    // Every physical register holds a value here, so a part still without one names a register
    // no read can give: the page would show the register empty on every device.
    for (const RegisterIdentification& part :
         Logic::ExpandCompositions({RegisterIdentification(identifier)}))
        if (Logic::GetCachedValue(part.GetUniqueIdentifier()) == Logic::NoValue)
            throw ApplicationError(identifier + QStringLiteral(" cannot be composed: its part ") +
                                   part.GetUniqueIdentifier() + QStringLiteral(" has no value."));
    Logic::IsDisplayable(identifier);
    Logic::DisplayText(identifier);
    Logic::EnumerationTexts(identifier);
    Logic::IsWritable(identifier);
    Logic::IsDynamic(identifier);
}

void CheckDevice(const Device& device, const QString& file, std::vector<Failure>& failures) {
    Cconfigurationcontroller::SetCurrentDevice(device);
    const RegisterList& registers = device.GetRegisters().GetRegisters();
    // Only physical registers are seeded with 0. Composed registers must get their values through
    // ComposeVirtualValue.
    for (const RegisterPtr& reg : registers)
        if (dynamic_cast<const PhysicalRegister*>(reg.get()))
            Logic::SetCachedValue(reg->GetUniqueIdentifier(), 0);
    // An identifier the evaluator cannot define fails every evaluation: say it once.
    try {
        // A trivial expression tests the evaluator itself. If it fails, one failure with an empty
        // identifier is recorded and the registers are skipped.
        Logic::EvaluateExpression(QStringLiteral("TRUE"), 0);
    } catch (const std::exception& error) {
        failures.push_back({file, QString(), ErrorText(error)});
        return;
    }
    for (const RegisterPtr& reg : registers) {
        const QString identifier = reg->GetUniqueIdentifier();
        try {
            ShowRegister(identifier);
        } catch (const std::exception& error) {
            failures.push_back({file, identifier, ErrorText(error)});
        }
    }
}

} // namespace

Report Check(const QString& folder, const std::vector<Device>& devices) {
    const QStringList paths = Cdevicedescriptioncontroller::SelectDescriptionFiles(
        Cdevicedescriptioncontroller::ListDescriptionFiles(folder));
    Report report;
    for (size_t i = 0; i < devices.size(); ++i) {
        // With 3 selected files and 4 devices, the fourth device is named by its product name
        // instead of a file name.
        const QString file = i < size_t(paths.size()) ? QFileInfo(paths[int(i)]).fileName()
                                                      : devices[i].GetAbout().GetProductName();
        CheckDevice(devices[i], file, report.failures);
    }
    // Resets the current device after the loop so that no description stays current.
    Cconfigurationcontroller::SetCurrentDevice(Device());
    return report;
}

QString ReportText(const Report& report) {
    if (report.failures.empty())
        return QStringLiteral("display: every register shows\n");
    QString text = QStringLiteral("display failures:\n");
    for (const Failure& failure : report.failures) {
        text += QStringLiteral("  failure: ") + failure.file + QStringLiteral(": ");
        // An empty identifier comes from the failed evaluator test in CheckDevice.
        if (failure.identifier.isEmpty())
            text += QStringLiteral("every register");
        else
            text += QStringLiteral("register \"") + failure.identifier + QLatin1Char('"');
        text += QStringLiteral(": ") + failure.text + QLatin1Char('\n');
    }
    return text;
}

// A device-wide failure appears with an empty "register" string. An existing "displayFailures" key
// is replaced.
void AddToJson(const Report& report, QJsonObject& object) {
    QJsonArray failures;
    for (const Failure& failure : report.failures)
        failures.append(QJsonObject{{QStringLiteral("file"), failure.file},
                                    {QStringLiteral("register"), failure.identifier},
                                    {QStringLiteral("text"), failure.text}});
    object.insert(QStringLiteral("displayFailures"), failures);
}

} // namespace DisplayCheck
