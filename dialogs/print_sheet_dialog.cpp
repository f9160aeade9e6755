/*
 * Builds a form for choosing a sheet and turns the state of its controls into a SheetRequest. Each
 * combo box entry carries its value as item data, which Request reads back, so the French labels
 * can change without touching the logic. Execute reads the controls only once the dialog has ended
 * with 1, the value of QDialog::Accepted.
 */
#include "dialogs/print_sheet_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSpinBox>

#include "dialogs/dialog_runner.h"

namespace ardevo {

PrintSheetDialog::PrintSheetDialog(QWidget* parent, int maxLevel) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Imprimer"));
    auto* form = new QFormLayout(this);
    KindBox = new QComboBox(this);
    KindBox->addItem(QStringLiteral("Liste de mots"), static_cast<int>(SheetKind::List));
    KindBox->addItem(QStringLiteral("Interrogation"), static_cast<int>(SheetKind::Exam));
    KindBox->addItem(QStringLiteral("Corrigé"), static_cast<int>(SheetKind::Key));
    KindBox->addItem(QStringLiteral("Cartes"), static_cast<int>(SheetKind::Cards));
    form->addRow(QStringLiteral("&Feuille :"), KindBox);
    LevelBox = new QComboBox(this);
    LevelBox->addItem(QStringLiteral("Tous"), 0);
    // With maxLevel below 1 the loop adds nothing and "Tous" is the only choice.
    for (int level = 1; level <= maxLevel; ++level)
        LevelBox->addItem(QString::number(level), level);
    form->addRow(QStringLiteral("&Niveau :"), LevelBox);
    CountBox = new QSpinBox(this);
    CountBox->setRange(0, 9999);
    // 0: a list or cards print every item of the levels chosen, an exam its usual count.
    CountBox->setValue(0);
    // Qt shows this text in place of the number at the spin box's minimum, so it stands for 0 only
    // while the range starts there.
    CountBox->setSpecialValueText(QStringLiteral("Par défaut"));
    form->addRow(QStringLiteral("&Questions par niveau :"), CountBox);
    SeedBox = new QSpinBox(this);
    SeedBox->setRange(1, 9999);
    SeedBox->setValue(1);
    form->addRow(QStringLiteral("&Variante :"), SeedBox);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

SheetRequest PrintSheetDialog::Request() const {
    SheetRequest request;
    request.kind = static_cast<SheetKind>(KindBox->currentData().toInt());
    // The 0 of "Tous" is not copied: the field keeps its initial value, and so does the count
    // below.
    if (const int level = LevelBox->currentData().toInt(); level > 0)
        request.level = level;
    if (CountBox->value() > 0)
        request.count = CountBox->value();
    request.seed = static_cast<std::uint32_t>(SeedBox->value());
    return request;
}

std::optional<SheetRequest> PrintSheetDialog::Execute() {
    // Without a runner the caller gets the same empty answer as after Cancel.
    if (!Dialogs || Dialogs->RunDialog(*this) != 1)
        return std::nullopt;
    return Request();
}

}  // namespace ardevo
