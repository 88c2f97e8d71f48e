' SheetForm: the label sheets of the label stock, one a line; the chosen sheet fills a form.
Begin Form SheetForm
   Caption     = "Label Sheet"
   BorderStyle = 3
   ControlBox  = False
   Width       = 8700
   Height      = 3900
   Begin ListBox Sheets
      FontBold    = False
      TabIndex    = 0
      Left        = 150
      Top         = 150
      Width       = 6600
      Height      = 3180
   End
   Begin CommandButton OkButton
      Caption     = "&Ok"
      Default     = True
      TabIndex    = 1
      Left        = 6900
      Top         = 150
      Width       = 1500
      Height      = 345
   End
   Begin CommandButton CancelButton
      Caption     = "&Cancel"
      Cancel      = True
      TabIndex    = 2
      Left        = 6900
      Top         = 555
      Width       = 1500
      Height      = 345
   End
End
