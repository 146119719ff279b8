// brevlo-cli save --port P FILE: the configuration of the device on the line, saved to FILE as
// the window saves it when the configuration page is left.

#include "CliCommand.h"
#include "DeviceConnection.h"

#include "communication/Cconfigurationfilecontroller.h"
#include "foundation/Ctranslationcontroller.h"

#include <QTextStream>

namespace {

namespace Files = Cconfigurationfilecontroller;
using Ctranslationcontroller::GetString;

int Save(const QStringList& given) {
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList arguments = given;
    if (const int status = DeviceConnection::Prepare("save", arguments, err))
        return status;
    if (arguments.size() != 1 || arguments.first().startsWith("--")) {
        err << "usage: brevlo-cli save --port P [--baud RATE] [--slave N] [--log] FILE\n";
        return 2;
    }
    if (!DeviceConnection::Identify(err))
        return 1;
    const Files::SaveOutcome outcome =
        Files::SaveConfiguration(arguments.first(), Files::AllRegisters());
    switch (outcome.result) {
    case Files::SaveResult::Saved:
        out << GetString(89) << outcome.fullPath << "\n";
        return 0;
    case Files::SaveResult::NotRead:
        err << GetString(114) << " (code " << outcome.readCode << ")\n";
        return 1;
    case Files::SaveResult::NotWritten:
        err << GetString(120) << outcome.fullPath << "\n";
        return 1;
    }
    return 1;
}

const CliCommandRegistration registration({
    QStringLiteral("save"),
    QStringLiteral("save --port P [--baud RATE] [--slave N] [--log] FILE"),
    QStringLiteral("identify the device on port P, read all its registers and save them to the "
                   "configuration file FILE"),
    Save,
});

} // namespace
