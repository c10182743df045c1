// "Passwords of the imported players": a game of the older edition whose players have passwords
// keeps them in a form this program cannot read back, so the importer gives those players new
// ones before the game is written. One password box per player (echo off); a box left empty
// leaves that player without a password. OK goes on with the import, Cancel ends it.
// Created by its opener, shown modally, freed afterwards.
#pragma once

#include <QDialog>
#include <QStringList>

#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;

class TGMELegacyPasswords : public QDialog {
    Q_OBJECT

public:
    TGMELegacyPasswords(const QStringList& playerNames, QWidget* owner = nullptr);

    QLabel* lblInf = nullptr;
    std::vector<QLineEdit*> ebPsw;     // one per listed player, in order
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

    // The texts typed, one per listed player, in order.
    QStringList TypedPasswords() const;
    void btnOKClick();
    void btnCancelClick();
};
