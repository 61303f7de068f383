// The "Print / PDF" dialog: a print shop's page with bleed, one sheet of paper or a poster
// on several sheets, at a printed width or a resolution. Its choices become the
// renderer's print options, so the PDF is the one `gridora-cli --print-pdf` writes with
// the same options, byte for byte, and a refusal is the renderer's, word for word.

const $ = (selector) => document.querySelector(selector);

// The renderer's print options for the dialog's choices.
export function printOptions() {
  const kind = document.querySelector('input[name="print-kind"]:checked').value;
  const size = $('#print-size').value;
  const options = [];
  if (kind === 'paper') options.push('--paper', $('#print-paper').value);
  if (kind === 'poster') options.push('--poster', $('#print-paper').value);
  if (size === 'width') options.push('--width-mm', $('#print-width').value.trim());
  if (size === 'dpi') options.push('--dpi', $('#print-dpi').value.trim());
  if (kind === 'shop') options.push('--bleed', $('#print-bleed').value.trim());
  else options.push('--margin', $('#print-margin').value.trim());
  if (kind === 'poster') options.push('--overlap', $('#print-overlap').value.trim());
  return options;
}

// Shows only the fields the chosen pages use.
function showFields() {
  const kind = document.querySelector('input[name="print-kind"]:checked').value;
  const size = $('#print-size').value;
  const shown = {
    'print-paper': kind !== 'shop',
    'print-width': size === 'width',
    'print-dpi': size === 'dpi',
    'print-bleed': kind === 'shop',
    'print-margin': kind !== 'shop',
    'print-overlap': kind === 'poster',
  };
  for (const [id, on] of Object.entries(shown)) {
    $(`#${id}`).hidden = !on;
    $(`label[for="${id}"]`).hidden = !on;
  }
  // Only a sheet of paper can be filled without a size.
  $('#print-size option[value="fit"]').disabled = kind !== 'paper';
  if (kind !== 'paper' && size === 'fit') {
    $('#print-size').value = 'dpi';
    showFields();
  }
}

// `download(format, printOptions)` saves the PDF and says why when it cannot.
export function wirePrint(download) {
  const dialog = $('#print-dialog');
  $('#print').addEventListener('click', () => {
    $('#print-message').textContent = '';
    showFields();
    dialog.showModal();
  });
  for (const control of dialog.querySelectorAll('input[name="print-kind"], #print-size'))
    control.addEventListener('change', showFields);
  $('#print-form').addEventListener('submit', async (event) => {
    if (event.submitter?.value !== 'save') return;
    event.preventDefault();
    $('#print-message').textContent = '';
    if (await download('pdf', printOptions())) dialog.close();
  });
}
