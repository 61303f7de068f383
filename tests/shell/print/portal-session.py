#!/usr/bin/python3
"""The wallpaper portal on a private session bus (run inside dbus-run-session): a
python3-dbusmock object stands in for a desktop's Wallpaper and Access backends, the real
xdg-desktop-portal in front of it, then the test program hands it a wallpaper."""
import os
import subprocess
import sys
import tempfile
import time

import dbus
import dbusmock

BACKEND = 'org.freedesktop.impl.portal.Test'
PATH = '/org/freedesktop/portal/desktop'


def wait_for_name(bus, name):
    for _ in range(100):
        if bus.name_has_owner(name):
            return
        time.sleep(0.05)
    sys.exit(f'{name} did not appear on the bus')


def main():
    test_binary = sys.argv[1]
    with tempfile.TemporaryDirectory() as work:
        portals = os.path.join(work, 'portals')
        os.mkdir(portals)
        with open(os.path.join(portals, 'test.portal'), 'w', encoding='utf-8') as f:
            f.write('[portal]\nDBusName=%s\n'
                    'Interfaces=org.freedesktop.impl.portal.Wallpaper;org.freedesktop.impl.portal.Access;\n'
                    'UseIn=test\n' % BACKEND)
        env = dict(os.environ, XDG_DESKTOP_PORTAL_DIR=portals, XDG_CURRENT_DESKTOP='test')
        log = os.path.join(work, 'mock.log')
        mock = subprocess.Popen([sys.executable, '-m', 'dbusmock', '--session', '-l', log, BACKEND, PATH,
                                 'org.freedesktop.impl.portal.Wallpaper'])
        portal = None
        try:
            bus = dbus.SessionBus()
            wait_for_name(bus, BACKEND)
            backend = bus.get_object(BACKEND, PATH)
            backend.AddMethod('org.freedesktop.impl.portal.Wallpaper', 'SetWallpaperURI', 'osssa{sv}', 'u',
                              'ret = dbus.UInt32(0)', dbus_interface=dbusmock.MOCK_IFACE)
            backend.AddMethod('org.freedesktop.impl.portal.Access', 'AccessDialog', 'osssssa{sv}', 'ua{sv}',
                              'ret = (dbus.UInt32(0), dbus.Dictionary({}, signature="sv"))',
                              dbus_interface=dbusmock.MOCK_IFACE)
            portal = subprocess.Popen(['/usr/libexec/xdg-desktop-portal', '--replace'], env=env)
            wait_for_name(bus, 'org.freedesktop.portal.Desktop')
            # The program itself runs on a GNOME desktop whose settings live in a key file.
            run_env = dict(env, GRIDORA_SESSION='portal', GRIDORA_PORTAL_LOG=log, XDG_CURRENT_DESKTOP='GNOME',
                           GSETTINGS_BACKEND='keyfile', XDG_CONFIG_HOME=os.path.join(work, 'config'))
            return subprocess.call([test_binary, '--gtest_filter=WallpaperSession.Portal*'], env=run_env)
        finally:
            for process in (portal, mock):
                if process:
                    process.terminate()
                    process.wait()


if __name__ == '__main__':
    sys.exit(main())
