#pragma once

#include <QDialog>
#include <QPixmap>

// The about box ("A Propos") and the picture of the start-up splash.
class Tform_apropos : public QDialog
{
    Q_OBJECT

public:
    explicit Tform_apropos(const QString &version, QWidget *parent = nullptr);

    // The start-up picture: the program's name and version on a blue gradient.
    static QPixmap splashPicture(const QString &version);
};
