/*
 * Writes XML files that are costly to parse and checks that the device, interface and language
 * loaders each refuse them, naming the file path and a reason. Shapes pairs each hostile pattern
 * with a builder that takes the root element name, and with a fragment the error must contain. The
 * fixture's temporary folder holds each file, and DescriptionError runs a load and returns the
 * message of either exception type the loaders throw. Two more tests check the byte-size limit and
 * that a large but ordinary description still loads.
 */
#include "DescriptionFolder.h"

#include "foundation/ApplicationError.h"
#include "foundation/ApplicationFolder.h"
#include "foundation/Ctranslationcontroller.h"
#include "foundation/XmlFileReader.h"
#include "interface/Cinterfacedescriptioncontroller.h"

#include <QDir>
#include <functional>

namespace {

// A description, interface or language file is read at start-up: one hostile file once kept
// the program from starting (an entity used 50,000 times took seconds and gigabytes, deep
// nesting never finished). Each shape is refused at once with the file's name and the reason.
struct HostileShape {
    const char* name;
    // Builds the content from the root name, so one shape can be placed under Device, Interface or
    // Strings.
    std::function<QByteArray(const QByteArray& root)> content;
    // A fragment the error must contain. The parameter-entity case checks only "entit", so any
    // wording with entity or entities matches.
    const char* reason;
};

// Joins piece the given number of times, reserving the final size first so the long repeats don't
// reallocate over and over.
QByteArray Repeated(const QByteArray& piece, int times) {
    QByteArray text;
    text.reserve(piece.size() * times);
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

const HostileShape Shapes[] = {
    {"entity used many times",
     [](const QByteArray& root) {
         return "<!DOCTYPE " + root + " [<!ENTITY e \"" + QByteArray(4000, 'x') + "\">]>\n<" +
                root + " version=\"6\">" + Repeated("&e;", 50000) + "</" + root + ">";
     },
     "line 1: entity declarations are not accepted"},
    {"parameter entity",
     [](const QByteArray& root) {
         // The parameter entity p declares e from inside the document type declaration, which
         // reaches entity expansion by another route.
         return "<!DOCTYPE " + root + " [<!ENTITY % p \"<!ENTITY e 'x'>\"> %p;]>\n<" + root +
                ">&e;</" + root + ">";
     },
     "entit"},
    {"deep nesting",
     [](const QByteArray& root) {
         return "<" + root + ">" + Repeated("<a>", 100000) + Repeated("</a>", 100000) + "</" +
                root + ">";
     },
     "line 1: elements are nested more than 256 deep"},
    {"many attributes",
     [](const QByteArray& root) {
         QByteArray attributes;
         // 40000 attributes, a0 to a39999, on one x element, against the limit of 256.
         for (int i = 0; i < 40000; ++i)
             attributes += " a" + QByteArray::number(i) + "=\"1\"";
         return "<" + root + "><x" + attributes + "/></" + root + ">";
     },
     "line 1: an element has more than 256 attributes"},
};

class HostileFileTest : public ::testing::Test {
protected:
    QTemporaryDir folder;

    // Creates missing parent folders first, so files can go into the descriptors or strings
    // subfolder. Returns the full path the error must name.
    [[nodiscard]] QString Write(const QString& relative, const QByteArray& content) const {
        QString path = folder.filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }

    // Returns an empty string when nothing is thrown, which then fails the contains checks. The
    // type is written ::DescriptionError because this method's own name hides it inside the class.
    static QString DescriptionError(const std::function<void()>& load) {
        try {
            load();
        } catch (const ::DescriptionError& error) {
            return error.Message();
        } catch (const ApplicationError& error) {
            return error.Message();
        }
        return QString();
    }
};

TEST_F(HostileFileTest, EachKindOfFileRefusesEachHostileShapeNamingTheFile) {
    struct Kind {
        const char* root;
        QString file;
        std::function<void()> load;
    };
    // Each kind pairs a root element, a file path inside the fixture folder and a loader. The
    // language loader reads from the application folder, so the override points it at the fixture
    // folder for the call.
    const Kind kinds[] = {
        {"Device", "descriptors/hostile.dsx",
         [&] {
             Cdevicedescriptioncontroller::LoadDeviceDescriptions(folder.filePath("descriptors"));
         }},
        {"Interface", "descriptors/hostile.isx",
         [&] {
             Cinterfacedescriptioncontroller::LoadInterfaceDescriptions(
                 folder.filePath("descriptors"));
         }},
        {"Strings", "strings/hostile.lsx",
         [&] {
             ApplicationFolder::SetOverride(folder.path());
             Ctranslationcontroller::LoadLanguageFiles();
             // Skipped when the load throws, which is why the loop clears the override again after
             // every load.
             ApplicationFolder::SetOverride(QString());
         }},
    };
    for (const Kind& kind : kinds) {
        for (const HostileShape& shape : Shapes) {
            const QString path = Write(kind.file, shape.content(kind.root));
            const QString error = DescriptionError(kind.load);
            ApplicationFolder::SetOverride(QString());
            // Language errors quote the path, so a quote comes before the colon. The other two
            // kinds follow the path directly with ": ".
            EXPECT_TRUE(error.contains(path + (kind.root == QByteArray("Strings") ? "\": " : ": ")))
                << kind.root << ", " << shape.name << ": " << error.toStdString();
            EXPECT_TRUE(error.contains(shape.reason))
                << kind.root << ", " << shape.name << ": " << error.toStdString();
            // Removing the file before the next shape leaves one hostile file per load.
            QFile::remove(path);
        }
    }
    // Resets the translation controller's state after the language loads, so later tests start
    // fresh.
    Ctranslationcontroller::ResetForTests();
}

TEST_F(HostileFileTest, AFileLargerThanTheLimitIsRefusedUnread) {
    // The file starts as a tiny <Device> text and is grown by resize to one byte over
    // MaximumBytes. The error must equal the path plus the size message exactly, so no parse error
    // may follow it.
    const QString path = Write("descriptors/large.dsx", "<Device>");
    QFile file(path);
    ASSERT_TRUE(file.resize(XmlFileReader::MaximumBytes + 1));
    const QString error = DescriptionError([&] {
        Cdevicedescriptioncontroller::LoadDeviceDescriptions(folder.filePath("descriptors"));
    });
    EXPECT_EQ(error,
              path + QStringLiteral(": is larger than %1 bytes").arg(XmlFileReader::MaximumBytes));
}

// The limits lie far above real files: a description of 5,000 registers, each with its rules
// and formatting, and a document type declaration without entities still load.
TEST_F(HostileFileTest, ALargeRealDescriptionStillLoads) {
    DescriptionParts parts;
    // The default register A is dropped, so the 5000 generated registers start at address 0.
    parts.physical.clear();
    const QString children = QStringLiteral(
        "<Constraints><Access><Writable><Expression>true</Expression></Writable>"
        "<Displayable><Conditional><If><Condition><Expression>A &gt; 1</Expression></Condition>"
        "<Then><Expression>true</Expression></Then><Else><Expression>false</Expression></Else>"
        "</If></Conditional></Displayable></Access></Constraints>"
        "<VisualFormatting><ComplexRepresentation><Enumeration>"
        "<E><Value>0</Value><Representation>Off</Representation></E>"
        "<E><Value>1</Value><Representation>On</Representation></E>"
        "</Enumeration></ComplexRepresentation><AffixAppend><Suffix> s</Suffix></AffixAppend>"
        "</VisualFormatting>");
    // The first register is A, so the condition "A > 1" in every register names a register that
    // exists. The rest share the identifier R at addresses 1 to 4999.
    for (int i = 0; i < 5000; ++i)
        parts.physical += RegisterElement(i == 0 ? "A" : "R", i, children);
    QString text = parts.Text();
    // A document type declaration without entities is put after the XML declaration, showing that
    // a plain declaration is not refused like the entity shapes.
    text.replace(QStringLiteral("<?xml version=\"1.0\"?>\n"),
                 QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE Device>\n"));
    (void)Write("descriptors/large.dsx", text.toUtf8());
    const std::vector<Device> devices =
        Cdevicedescriptioncontroller::LoadDeviceDescriptions(folder.filePath("descriptors"));
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(devices[0].GetRegisters().GetRegisters().size(), 5000u);
}

} // namespace
