// bench-xml-limits: what the limits on XML files cost. A description of 5,000 registers, each
// with rules and formatting, parsed as the program reads it (limits checked first, then the
// document built) and by the document parser alone, the peer. Prints figures; asserts nothing.
#include "foundation/XmlFileReader.h"

#include <QByteArray>
#include <QDomDocument>
#include <QElapsedTimer>
#include <cstdio>

namespace {

QByteArray Description(int registers) {
    const QByteArray entry =
        "<R><PhysicalInformation><Address>1</Address><UniqueIdentifier>R</UniqueIdentifier>"
        "</PhysicalInformation><Constraints><Access><Writable><Expression>true</Expression>"
        "</Writable><Displayable><Conditional><If><Condition><Expression>A &gt; 1</Expression>"
        "</Condition><Then><Expression>true</Expression></Then><Else><Expression>false"
        "</Expression></Else></If></Conditional></Displayable></Access></Constraints>"
        "<VisualFormatting><ComplexRepresentation><Enumeration><E><Value>0</Value>"
        "<Representation>Off</Representation></E><E><Value>1</Value><Representation>On"
        "</Representation></E></Enumeration></ComplexRepresentation><AffixAppend><Suffix> s"
        "</Suffix></AffixAppend></VisualFormatting></R>\n";
    QByteArray text = "<?xml version=\"1.0\"?>\n<Device version=\"6\"><Registers>"
                      "<PhysicalRegisters>";
    for (int i = 0; i < registers; ++i)
        text += entry;
    return text + "</PhysicalRegisters></Registers></Device>\n";
}

} // namespace

int main() {
    const QByteArray text = Description(5000);
    constexpr int rounds = 5;
    qint64 peer = 0;
    qint64 own = 0;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer clock;
        clock.start();
        {
            QDomDocument document;
            document.setContent(text);
        }
        peer += clock.nsecsElapsed();
        clock.restart();
        {
            QDomDocument document;
            (void)XmlFileReader::Parse(text, document); // timed only; the tests check it
        }
        own += clock.nsecsElapsed();
    }
    std::printf("description of 5000 registers, %lld bytes, %d rounds\n",
                static_cast<long long>(text.size()), rounds);
    std::printf("document parser alone: %8.1f ms per file\n", double(peer) / rounds / 1e6);
    std::printf("with the limits:       %8.1f ms per file\n", double(own) / rounds / 1e6);
    std::printf("ratio (limits / parser alone): %.2f\n", double(own) / double(peer));
    return 0;
}
