// The "Animation" dialog: the painting building itself up as an animated WebP or GIF,
// one frame per step or spread over a number of seconds. Its choices become the
// renderer's animation options, so the file is the one `gridora-cli --animate` writes
// with the same options, byte for byte, and a refusal is the renderer's, word for word.

const $ = (selector) => document.querySelector(selector);

// The chosen format: "webp" or "gif".
export function animationFormat() {
  return document.querySelector('input[name="animate-format"]:checked').value;
}

// The renderer's animation options for the dialog's choices.
export function animationOptions() {
  const options = $('#animate-timing').value === 'seconds'
    ? ['--seconds', $('#animate-seconds').value.trim()] : ['--steps'];
  options.push('--fps', $('#animate-fps').value.trim(), '--hold', $('#animate-hold').value.trim(),
    '--loop', $('#animate-loop').value);
  return options;
}

function showFields() {
  const seconds = $('#animate-timing').value === 'seconds';
  $('#animate-seconds').hidden = !seconds;
  $('label[for="animate-seconds"]').hidden = !seconds;
}

// `download(format, options)` saves the file and says why when it cannot; a long
// build-up takes a while, so the dialog says it is being made.
export function wireAnimate(download) {
  const dialog = $('#animate-dialog');
  $('#animate').addEventListener('click', () => {
    $('#animate-message').textContent = '';
    showFields();
    dialog.showModal();
  });
  $('#animate-timing').addEventListener('change', showFields);
  $('#animate-form').addEventListener('submit', async (event) => {
    if (event.submitter?.value !== 'save') return;
    event.preventDefault();
    const save = $('#animate-save');
    $('#animate-message').textContent = '';
    save.disabled = true;
    save.setAttribute('aria-busy', 'true');
    try {
      if (await download(`${animationFormat()}-animation`, animationOptions())) dialog.close();
    } finally {
      save.disabled = false;
      save.removeAttribute('aria-busy');
    }
  });
}
