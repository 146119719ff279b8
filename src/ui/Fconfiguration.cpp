#include "ui/Fconfiguration.h"

#include "ui/Fmain.h"

#include <QGroupBox>
#include <QPlainTextEdit>
#include <QVBoxLayout>

TFrameConfiguration::TFrameConfiguration(TFormMain& main, QWidget* parent)
    : TFramePage(Kind::Configuration, parent), main(main) {
    setObjectName(QStringLiteral("FrameConfiguration"));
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

void TFrameConfiguration::BuildCategories(const InterfaceStructure& structure) {
    Q_UNUSED(structure);
}

void TFrameConfiguration::StartMonitoring(const InterfaceStructure& structure) {
    Q_UNUSED(structure);
}

void TFrameConfiguration::TranslateCaptions() {
    MemoLog->clear();
}
