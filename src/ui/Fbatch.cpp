#include "ui/Fbatch.h"

#include "ui/Fmain.h"
#include "ui/UserPrompts.h"

#include <QGroupBox>
#include <QPlainTextEdit>
#include <QVBoxLayout>

TFrameBatch::TFrameBatch(TFormMain& main, QWidget* parent)
    : TFramePage(Kind::Batch, parent), main(main) {
    setObjectName(QStringLiteral("FrameBatch"));
    auto* layout = new QVBoxLayout(this);
    layout->addStretch(1);
    GroupLog = new QGroupBox(QStringLiteral("Log"), this);
    GroupLog->setObjectName(QStringLiteral("GroupLog"));
    auto* logLayout = new QVBoxLayout(GroupLog);
    MemoLog = new QPlainTextEdit(GroupLog);
    MemoLog->setObjectName(QStringLiteral("MemoLog"));
    MemoLog->setReadOnly(true);
    logLayout->addWidget(MemoLog);
    layout->addWidget(GroupLog);
}

std::optional<LoadedConfiguration> TFrameBatch::LoadConfiguration(QWidget* owner) {
    const QString path = UserPrompts::OpenFileName(owner, QStringLiteral("cfg"), QString());
    if (path.isEmpty())
        return std::nullopt;
    return LoadedConfiguration{};
}

void TFrameBatch::SetConfiguration(const LoadedConfiguration& loaded) {
    configuration = loaded;
}

void TFrameBatch::TranslateCaptions() {
    MemoLog->clear();
}
