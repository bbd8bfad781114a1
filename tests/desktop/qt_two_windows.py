"""Two Qt 5 windows of one process that overlap, titled "One" and "Two",
each holding a button of its title, shown until the process is stopped:
which window a hit-test takes where both contain the point."""
import sys

from PyQt5.QtWidgets import QApplication, QMainWindow, QPushButton


def window(title, x, y):
    w = QMainWindow()
    w.setWindowTitle(title)
    w.setCentralWidget(QPushButton(title))
    w.move(x, y)
    w.resize(300, 200)
    w.show()
    return w


def main():
    app = QApplication(sys.argv[:1])
    # Kept referenced: a window that is collected closes.
    windows = [window("One", 100, 100), window("Two", 200, 150)]  # noqa: F841
    return app.exec_()


if __name__ == "__main__":
    sys.exit(main())
