#pragma once

#include "description/Communication.h"
#include "description/Device.h"
#include "description/RegisterPool.h"
#include "description/Statement.h"

#include <QDomElement>

// Reader of device description files of format version 6 (and of every version number that
// has no reader of its own). Raises DescriptionError at the first fault; the text names the
// line and element, not the file (the loader adds that).
namespace Cdevicedescriptionv6parser {

// Reads one document's root element "Device", resolving base registers in the version 6
// register pool, and adds the registers read to that pool.
Device ReadDevice(const QDomElement& root);
// Empties the version 6 register pool; the loader does so at the start of every load.
void ResetRegisterPool();

// Version 5 is this format without before-write rules and with a pool of its own, so its
// reader calls this entry with its own pool.
struct FormatOptions {
    bool readBeforeWriteRules = true;
};
Device ReadDevice(const QDomElement& root, RegisterPool& registers, const FormatOptions& options);

// A statement element (Writable, LowerLimit, Then, ...): its first child node decides.
// `element` may be null (missing); `parent` and `name` then name it in the error.
StatementPtr ReadStatementElement(const QDomElement& element, const QDomNode& parent,
                                  const QString& name);
// The Communication element of a root element "Device".
Communication ReadCommunication(const QDomElement& root);

} // namespace Cdevicedescriptionv6parser
