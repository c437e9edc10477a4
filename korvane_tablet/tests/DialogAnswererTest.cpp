// The dialog answerer the sensor tests rely on: every alert that shows is recorded and answered,
// also one that the allocator places where an earlier, destroyed dialog lay.
#include <gtest/gtest.h>

#include <cstddef>
#include <new>

#include <QPointer>

#include "Dialog/MessageAlertDialog.h"
#include "support/DialogAnswerer.h"
#include "support/OptionTestHelpers.h"

namespace app::test {
namespace {

TEST(DialogAnswerer, AlertAtTheAddressOfADestroyedDialogIsAnsweredToo) {
    QWidget screen;
    screen.resize(800, 600);
    screen.show();
    DialogAnswerer answerer(&screen);

    // One storage for both alerts: the second gets the first one's address, as a freed dialog's
    // memory often goes to the next dialog in an optimised build.
    alignas(inputs::MessageAlertDialog) std::byte storage[sizeof(inputs::MessageAlertDialog)];
    for (const QString& line : {QStringLiteral("first"), QStringLiteral("second")}) {
        SCOPED_TRACE(line.toStdString());
        auto* alert = new (storage) inputs::MessageAlertDialog(&screen, inputs::MessageIcon::information, QString(),
                                                               {line}, {QStringLiteral("OK")}, {std::nullopt},
                                                               std::nullopt);
        bool finished = false;
        QObject::connect(alert, &QDialog::finished, alert, [&finished] { finished = true; });
        alert->open();
        EXPECT_TRUE(runUntil([&finished] { return finished; }));
        alert->~MessageAlertDialog();
    }
    EXPECT_EQ(answerer.alertTexts().join(QLatin1Char('|')).toStdString(), "first|second");
}

}  // namespace
}  // namespace app::test
