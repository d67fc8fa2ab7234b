// The three browser engines the web build is played in, each from Debian: Chromium headless through the
// DevTools protocol, Firefox ESR through WebDriver BiDi and WebKit (WebKitGTK's MiniBrowser) through W3C
// WebDriver. Firefox and WebKit run with windows on a virtual X display, where their WebGL is Mesa's
// software rasteriser as on many Linux desktops, and play their sound into a PulseAudio null sink.
import { execFileSync, spawn } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';
import { WebDriverPage } from './webdriver.js';

function findChromium() {
  if (process.env.CHROMIUM)
    return process.env.CHROMIUM;
  return execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'], { encoding: 'utf8' }).trim();
}

function temporaryFolder(name) {
  return fs.mkdtempSync(path.join(os.tmpdir(), `orvanta-${name}-`));
}

export async function launchChromium() {
  const flags = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    // A test page in the background must still get its frames.
    '--disable-background-timer-throttling', '--disable-renderer-backgrounding'];
  if (process.getuid?.() === 0)
    flags.push('--no-sandbox');
  return puppeteer.launch({
    executablePath: findChromium(), headless: true, args: flags, userDataDir: temporaryFolder('chromium'),
  });
}

// A program the desktop runs until it is stopped.
function startProgram(command, args, options) {
  const child = spawn(command, args, { stdio: ['ignore', 'ignore', 'pipe'], ...options });
  let said = '';
  child.stderr.on('data', (chunk) => { said = (said + chunk).slice(-2000); });
  const ended = new Promise((resolve) => child.once('exit', resolve));
  return { child, said: () => said, ended, stop: async () => { child.kill(); await ended; } };
}

async function waitFor(condition, what, program) {
  const deadline = Date.now() + 30_000;
  while (!(await condition())) {
    if (Date.now() > deadline || program.child.exitCode !== null)
      throw new Error(`${what} did not start: ${program.said()}`);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

// An X display of its own (Xvfb picks a free number) and a sound server with a null sink, both ended by
// stop(); env is what a browser needs to use them.
export async function startDesktop() {
  const folder = temporaryFolder('desktop');
  const display = fs.openSync(path.join(folder, 'display'), 'w+');
  const xvfb = startProgram('Xvfb', ['-displayfd', '3', '-screen', '0', '1280x1024x24', '-nolisten', 'tcp'],
    { stdio: ['ignore', 'ignore', 'pipe', display] });
  const number = () => fs.readFileSync(path.join(folder, 'display'), 'utf8').trim();
  await waitFor(() => number().length > 0, 'Xvfb', xvfb);
  const sound = startProgram('pulseaudio', ['-n', '--daemonize=no', '--exit-idle-time=-1', '--use-pid-file=no',
    '--load=module-native-protocol-unix', '--load=module-null-sink sink_name=orvanta'],
  { env: { ...process.env, HOME: folder, PULSE_RUNTIME_PATH: folder } });
  await waitFor(() => fs.existsSync(path.join(folder, 'native')), 'PulseAudio', sound);
  return {
    env: { ...process.env, DISPLAY: `:${number()}`, PULSE_SERVER: `unix:${path.join(folder, 'native')}` },
    stop: async () => {
      await Promise.all([sound.stop(), xvfb.stop()]);
      fs.rmSync(folder, { recursive: true, force: true });
    },
  };
}

export async function launchFirefox(desktop) {
  return puppeteer.launch({
    browser: 'firefox', protocol: 'webDriverBiDi', executablePath: '/usr/bin/firefox-esr', headless: false,
    env: desktop.env, userDataDir: temporaryFolder('firefox'),
    // Touch events as on a phone; audible media blocked until a gesture (Firefox's own default) and
    // Web Audio with it, as phone browsers hold it.
    extraPrefsFirefox: { 'dom.w3c_touch_events.enabled': 1, 'media.autoplay.default': 1, 'media.autoplay.block-webaudio': true },
  });
}

async function freePort() {
  const server = net.createServer();
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address();
  await new Promise((resolve) => server.close(resolve));
  return port;
}

// Debian's WebKitGTK keeps its MiniBrowser in the architecture's library folder.
function findMiniBrowser() {
  const found = fs.readdirSync('/usr/lib').map((folder) => path.join('/usr/lib', folder, 'webkit2gtk-4.1/MiniBrowser'))
    .find((file) => fs.existsSync(file));
  if (!found)
    throw new Error('no MiniBrowser in /usr/lib/*/webkit2gtk-4.1/: run scripts/install-deps');
  return found;
}

// WebKitWebDriver with MiniBrowser: one page, the session's window.
export async function launchWebKit(desktop) {
  const port = await freePort();
  const driver = startProgram('WebKitWebDriver', [`--port=${port}`], { env: desktop.env });
  const address = `http://127.0.0.1:${port}`;
  await waitFor(() => fetch(`${address}/status`).then((answer) => answer.ok, () => false), 'WebKitWebDriver', driver);
  const page = await WebDriverPage.open(address, {
    browserName: 'MiniBrowser',
    'webkitgtk:browserOptions': { binary: findMiniBrowser(), args: ['--automation'] },
  });
  return {
    newPage: async () => page,
    close: async () => {
      await page.close();
      await driver.stop();
    },
  };
}
