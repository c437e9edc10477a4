#include "Page/Main/RootPage.h"

#include <QLabel>
#include <QVBoxLayout>

namespace app {

RootPage::RootPage(engine::Messenger* messenger, QWidget* parent) : QWidget(parent), _messenger(messenger) {
    setObjectName(QStringLiteral("rootPage"));
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("Korvane Ostrel"), this);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
}

}  // namespace app
