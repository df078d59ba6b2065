#pragma once
// The file prompts as Qt's file dialogs. The save dialog does not ask about
// overwriting: the file commands ask that with their own box.

#include "platform/qt/Services.h"

class QWidget;

namespace kelvor {

class DialogFilePrompts : public FilePromptService {
public:
    explicit DialogFilePrompts(QWidget* parent = nullptr) : parent_(parent) {}
    void SetParent(QWidget* parent) { parent_ = parent; }

    QString OpenFileName(const QString& caption, const QString& folder,
                         const QString& filter) override;
    QString SaveFileName(const QString& caption, const QString& folder,
                         const QString& suggestedName, const QString& filter) override;

private:
    QWidget* parent_ = nullptr;
};

} // namespace kelvor
