' CardPosForm: the exact place of a placed label on the page, in inches.
Begin Form CardPosForm
   Caption     = "Position"
   BorderStyle = 3
   ControlBox  = False
   Width       = 4200
   Height      = 1500
   Begin Label TopLabel
      Caption     = "&Top (inches)"
      BackColor   = &H00C0C0C0&
      FontBold    = False
      Left        = 150
      Top         = 195
      Width       = 1305
      Height      = 225
   End
   Begin TextBox TopBox
      Left        = 1500
      Top         = 150
      Width       = 1035
      Height      = 315
      Text        = "00.00"
   End
   Begin Label LeftLabel
      Caption     = "&Left (inches)"
      BackColor   = &H00C0C0C0&
      FontBold    = False
      Left        = 150
      Top         = 600
      Width       = 1305
      Height      = 225
   End
   Begin TextBox LeftBox
      Left        = 1500
      Top         = 555
      Width       = 1035
      Height      = 315
      Text        = "00.00"
   End
   Begin CommandButton OkB
      Caption     = "&Ok"
      Default     = True
      Left        = 2865
      Top         = 150
      Width       = 1125
      Height      = 345
   End
   Begin CommandButton CancelB
      Caption     = "&Cancel"
      Cancel      = True
      Left        = 2865
      Top         = 585
      Width       = 1125
      Height      = 345
   End
End
