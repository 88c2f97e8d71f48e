' CEForm: the category dialog. The caller sets the caption and the categories selected; the list
' CG holds the defined categories.
Begin Form CEForm
   Caption     = "Categories"
   BorderStyle = 3
   ControlBox  = False
   Width       = 4800
   Height      = 3300
   Begin ListBox CG
      MultiSelect = 2
      FontBold    = False
      TabIndex    = 0
      Left        = 150
      Top         = 150
      Width       = 2760
      Height      = 1980
   End
   Begin CommandButton OkButton
      Caption     = "&Ok"
      Default     = True
      TabIndex    = 1
      Left        = 3060
      Top         = 150
      Width       = 1500
      Height      = 345
   End
   Begin CommandButton CancelButton
      Caption     = "&Cancel"
      Cancel      = True
      TabIndex    = 2
      Left        = 3060
      Top         = 555
      Width       = 1500
      Height      = 345
   End
   Begin CommandButton AllButton
      Caption     = "&All Categories"
      TabIndex    = 3
      Left        = 3060
      Top         = 1005
      Width       = 1500
      Height      = 345
   End
   Begin Text3D Hint
      Left        = 150
      Top         = 2220
      Width       = 4410
      Height      = 420
      BackColor   = &H00C0C0C0&
      FontBold    = False
      Caption     = "Hold the control key down in order to extend selection."
   End
End
